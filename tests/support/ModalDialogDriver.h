#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace ModalDialogDriver {

// Far longer than any dialog takes to come up, short enough that a wrong dialog
// fails the test well before CTest's timeout.
inline constexpr int giveUpAfterMs = 5000;

// Closes a modal widget that nobody answers, so that its event loop returns.
inline void closeModal(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

} // namespace ModalDialogDriver

// Answers the next modal dialog from inside its own event loop: once the dialog is
// up, the action runs on it (typically clicking one of its buttons).
//
// It never hangs a test: a dialog of another class that comes instead, or one the
// action leaves open, is closed after a few seconds and the test fails; when no
// dialog comes at all the test fails as well, and the driver never answers a dialog
// of a later test.
template <typename Dialog>
void whenModalShows(std::function<void(Dialog&)> action,
                    int giveUpAfterMs = ModalDialogDriver::giveUpAfterMs) {
    const char* const expected = Dialog::staticMetaObject.className();
    const ::testing::TestInfo* const test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QDeadlineTimer deadline(giveUpAfterMs);
    const auto fail = [expected, test](const std::string& what) {
        ADD_FAILURE() << "waiting for a " << expected << " in "
                      << (test != nullptr ? test->name() : "?") << ": " << what;
    };

    auto poll = std::make_shared<std::function<void()>>();
    // Each run is a copy held by its timer, so clearing the shared one while it runs
    // only breaks the self-reference.
    *poll = [action, poll, deadline, fail, test, giveUpAfterMs] {
        const auto stop = [&poll] { *poll = nullptr; };
        if (::testing::UnitTest::GetInstance()->current_test_info() != test) {
            fail("the test ended without it");
            stop();
            return;
        }
        QWidget* const modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<Dialog*>(modal)) {
            stop();
            action(*dialog);
            if (dialog->isVisible()) {
                QPointer<Dialog> leftOpen(dialog);
                QTimer::singleShot(giveUpAfterMs, [leftOpen, fail] {
                    if (leftOpen && leftOpen->isVisible()) {
                        fail("the answer left it open");
                        ModalDialogDriver::closeModal(leftOpen);
                    }
                });
            }
            return;
        }
        if (deadline.hasExpired()) {
            if (modal != nullptr) {
                fail(std::string("a ") + modal->metaObject()->className() + " came instead");
                ModalDialogDriver::closeModal(modal);
            } else {
                fail("none came");
            }
            stop();
            return;
        }
        QTimer::singleShot(1, *poll);
    };
    QTimer::singleShot(0, *poll);
}
