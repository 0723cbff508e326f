// The driver that answers modal dialogs in the tests: a wrong or missing dialog
// fails the test instead of hanging it.
#include "support/ModalDialogDriver.h"

#include "app/TFDlgYesNo.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

constexpr int shortWaitMs = 50;

TEST(ModalDialogDriver, AnswersTheDialogItWaitsFor) {
    TFDlgYesNo dialog(nullptr);
    whenModalShows<TFDlgYesNo>([](TFDlgYesNo& shown) { shown.OKBtn->click(); });
    EXPECT_EQ(dialog.exec(), TFDlgYesNo::resultYes);
}

TEST(ModalDialogDriver, ClosesAnotherDialogThatCameInsteadAndFails) {
    EXPECT_NONFATAL_FAILURE(
        {
            QMessageBox other;
            whenModalShows<TFDlgYesNo>([](TFDlgYesNo&) {}, shortWaitMs);
            other.exec();
        },
        "a QMessageBox came instead");
}

TEST(ModalDialogDriver, ClosesADialogTheAnswerLeftOpenAndFails) {
    EXPECT_NONFATAL_FAILURE(
        {
            TFDlgYesNo dialog(nullptr);
            whenModalShows<TFDlgYesNo>([](TFDlgYesNo&) {}, shortWaitMs);
            dialog.exec();
        },
        "the answer left it open");
}

TEST(ModalDialogDriver, FailsWhenNoDialogComes) {
    EXPECT_NONFATAL_FAILURE(
        {
            whenModalShows<TFDlgYesNo>([](TFDlgYesNo&) {}, shortWaitMs);
            QEventLoop loop; // the test goes on with its event loop, no dialog comes
            QTimer::singleShot(4 * shortWaitMs, &loop, &QEventLoop::quit);
            loop.exec();
        },
        "none came");
}

} // namespace
