// The live page switched on, moved and switched off from "Einstellungen" on the real
// main window, the dialog answered from inside its modal loop.
#include "WebClient.h"
#include "app/TFormMain.h"
#include "features/livepage/LivePageFeature.h"
#include "features/livepage/LivePublication.h"
#include "settings/TCfgDialog.h"
#include "support/FakePlatform.h"
#include "support/LivePageControls.h"
#include "support/ModalDialogDriver.h"
#include "web/LiveWebServer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The probe's port is free again once the function returns, so the dialog can be given a port that
// nothing holds.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Enters the address through mouse and keyboard as a user would. Selecting everything first makes
// the typed text replace the old address instead of being added to it.
void setAddress(QLineEdit& field, const QString& text) {
    QTest::mouseClick(&field, Qt::LeftButton);
    field.selectAll();
    QTest::keyClicks(&field, text);
}

// Follows one server through the dialog: on at a chosen port and address, then off, with the
// settings, the server and a real request checked after each OK.
TEST(LivePageSettings, TheDialogSwitchesThePageOnAtItsAddressAndOffAgain) {
    FakePlatform fake;
    TFormMain window(fake.platform());
    window.show();
    window.feature<LivePageFeature>()->publication().setServerFactory(
        [&fake](QString&) { return CreateLiveWebServer(fake.ticks); });
    ASSERT_EQ(window.feature<LivePageFeature>()->publication().server(), nullptr)
        << "nothing made while the page is off";

    const quint16 port = freePort();
    // Registered before the menu item is triggered, because trigger does not return until the
    // modal dialog is closed.
    whenModalShows<TCfgDialog>([port](TCfgDialog& dialog) {
        const LivePageControls ui(dialog);
        ui.clickSwitch();
        ui.seWebPort->setValue(port);
        setAddress(*ui.edWebAddress, QStringLiteral("127.0.0.1"));
        QTest::mouseClick(dialog.ui().OKBtn, Qt::LeftButton);
    });
    window.ui().EinstellunGen1->trigger();

    EXPECT_EQ(window.settings().WebPort, port);
    EXPECT_EQ(window.settings().WebAddress, QStringLiteral("127.0.0.1"));
    ASSERT_NE(window.feature<LivePageFeature>()->publication().server(), nullptr);
    EXPECT_EQ(window.feature<LivePageFeature>()->publication().server()->port(), port);
    EXPECT_EQ(window.feature<LivePageFeature>()->publication().server()->pageUrl(),
              QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    // A real request shows that the port is served, beyond what the server object says about
    // itself.
    EXPECT_EQ(Fetch(port, "/").status, 200);

    whenModalShows<TCfgDialog>([](TCfgDialog& dialog) {
        const LivePageControls ui(dialog);
        EXPECT_TRUE(ui.cbWeb->isChecked());
        ui.clickSwitch();
        QTest::mouseClick(dialog.ui().OKBtn, Qt::LeftButton);
    });
    window.ui().EinstellunGen1->trigger();

    // Port 0 in the settings means the page is off, while the address stays.
    EXPECT_EQ(window.settings().WebPort, 0u);
    EXPECT_EQ(window.settings().WebAddress, QStringLiteral("127.0.0.1")) << "kept for later";
    // The server object outlives the switching off, and port 0 says that it no longer listens.
    EXPECT_EQ(window.feature<LivePageFeature>()->publication().server()->port(), 0);
    // Status 0 means that no HTTP answer came at all.
    EXPECT_EQ(Fetch(port, "/").status, 0);
}

// The boxes that tell a failed listen, shown now; each is answered once counted.
int answerProblemBoxes(TFormMain& window) {
    int shown = 0;
    for (QMessageBox* box : window.findChildren<QMessageBox*>()) {
        // findChildren also returns boxes that are already closed but not yet deleted, and those
        // must not be counted.
        if (!box->isVisible())
            continue;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Live-Seite"));
        ++shown;
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    }
    // Carries out pending deleteLater calls now, so that an answered box does not linger among the
    // window's children in the next step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown;
}

TEST(LivePageSettings, AFailedListenIsTriedAgainOnlyWhenOkChangesThePage) {
    // Holds its port for the whole test, so listening there on the loopback fails every time it is
    // tried.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    const quint16 takenPort = taken.serverPort();
    const quint16 otherPort = freePort();

    FakePlatform fake;
    TFormMain window(fake.platform());
    window.show();
    window.feature<LivePageFeature>()->publication().setServerFactory(
        [&fake](QString&) { return CreateLiveWebServer(fake.ticks); });

    // One visit to the dialog and what must be true after it closes. An unset optional leaves that
    // control as the dialog opened it, which is how the unchanged cases are written.
    struct Step {
        const char* what;
        bool ok;
        // The page's switch, port and address asked for; unset leaves the dialog's.
        std::optional<bool> on;
        std::optional<quint16> port;
        std::optional<QString> address;
        bool boxExpected;
        // The port served after the step, with 0 for not listening.
        int listensOn;
    };
    const QString loopback = QStringLiteral("127.0.0.1");
    // The steps build on each other, each starting from the settings the one before left. A box is
    // expected only where OK changed something and listening then failed: the first step fails at
    // the taken port, and the same settings confirmed two steps later stay quiet. The cancelled
    // port change names a free port, so a Cancel that took effect would show up as a server
    // listening there. In the last step a served page loses its port when the new one is taken.
    const Step steps[] = {
        {"on at a taken port", true, true, takenPort, loopback, true, 0},
        {"Cancel", false, {}, {}, {}, false, 0},
        {"OK, nothing changed", true, {}, {}, {}, false, 0},
        {"Cancel after changing the port", false, {}, otherPort, {}, false, 0},
        {"OK, another address that is not here",
         true,
         {},
         {},
         QStringLiteral("192.0.2.1"),
         true,
         0},
        {"OK again, unchanged", true, {}, {}, {}, false, 0},
        {"OK, back to the loopback", true, {}, {}, loopback, true, 0},
        {"off", true, false, {}, {}, false, 0},
        {"on again, same port", true, true, takenPort, {}, true, 0},
        {"OK, a free port", true, {}, otherPort, {}, false, otherPort},
        {"OK, unchanged while served", true, {}, {}, {}, false, otherPort},
        {"Cancel while served", false, {}, {}, {}, false, otherPort},
        {"OK, the taken port", true, {}, takenPort, {}, true, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        whenModalShows<TCfgDialog>([&step](TCfgDialog& dialog) {
            const LivePageControls ui(dialog);
            // clickSwitch toggles, so it is used only when the box differs from the wanted state.
            if (step.on && ui.cbWeb->isChecked() != *step.on)
                ui.clickSwitch();
            if (step.port)
                ui.seWebPort->setValue(*step.port);
            if (step.address)
                setAddress(*ui.edWebAddress, *step.address);
            QTest::mouseClick(step.ok ? dialog.ui().OKBtn : dialog.ui().CancelBtn, Qt::LeftButton);
        });
        window.ui().EinstellunGen1->trigger();

        EXPECT_EQ(answerProblemBoxes(window), step.boxExpected ? 1 : 0);
        // A failed listen still leaves a server object, so its port can be read after each step.
        ASSERT_NE(window.feature<LivePageFeature>()->publication().server(), nullptr);
        EXPECT_EQ(window.feature<LivePageFeature>()->publication().server()->port(),
                  step.listensOn);
        // The action that shows the address follows the server's real state and not the switch in
        // the settings, which stays on after a failed listen.
        EXPECT_EQ(window.feature<LivePageFeature>()->showAction()->isEnabled(),
                  step.listensOn != 0);
    }
    EXPECT_EQ(taken.serverPort(), takenPort) << "the other listener kept its port";
}

} // namespace
