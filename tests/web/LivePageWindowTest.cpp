// The window with the live page's address and QR code, shown again from the protocol's
// pop-up menu and its key while the page is served, on the real main window.
#include "web/LivePageWindow.h"

#include "app/TFormMain.h"
#include "features/livepage/LivePageFeature.h"
#include "features/livepage/LivePublication.h"
#include "support/FakePlatform.h"
#include "timing/RunController.h"
#include "timing/RunModel.h"
#include "web/LiveWebServer.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Activation reaches the application through the window system's events.
bool inFront(const QWidget& window) {
    return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }, 5000);
}

class LivePageWindowReopened : public ::testing::Test {
protected:
    LivePageWindowReopened() : window(fake.platform()) {
        window.show();
        window.feature<LivePageFeature>()->publication().setServerFactory(
            [this](QString&) { return CreateLiveWebServer(fake.ticks); });
    }

    void switchPage(std::uint32_t port) {
        Settings changed = window.settings();
        changed.WebPort = port;
        changed.WebAddress = QStringLiteral("127.0.0.1");
        window.applySettings(changed);
    }

    // Every address window the main window has made.
    QList<LivePageWindow*> addressWindows() const { return window.findChildren<LivePageWindow*>(); }

    // The key pressed in the name field, where a control would take it first.
    void pressKeyInMainWindow() {
        QApplication::setActiveWindow(&window);
        QLineEdit* const name = window.ui().editStartN;
        name->setFocus();
        QTest::keyClick(name, Qt::Key_L, Qt::ControlModifier);
    }

    FakePlatform fake;
    TFormMain window;
};

TEST_F(LivePageWindowReopened, ThePopupItemAndItsKeyExistOnlyWhileThePageIsServed) {
    QAction* const item = window.feature<LivePageFeature>()->showAction();
    EXPECT_TRUE(window.ui().PopupMenuProtokol->actions().contains(item));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_EQ(item->toolTip(),
              QStringLiteral("Adresse und QR-Code der Live-Seite für Zuschauer (Strg+L)"));
    EXPECT_TRUE(window.ui().HideMenu1->actions().contains(item)) << "the key beats the fields";

    // No other item of the window answers the same key.
    QList<const QAction*> sameKey;
    for (const QAction* action : window.findChildren<QAction*>())
        if (action->shortcuts().contains(item->shortcut()))
            sameKey.append(action);
    EXPECT_EQ(sameKey, QList<const QAction*>{item});

    EXPECT_FALSE(item->isEnabled());
    pressKeyInMainWindow();
    EXPECT_TRUE(addressWindows().isEmpty()) << "nothing to show while the page is off";

    switchPage(freePort());
    EXPECT_TRUE(item->isEnabled());
    switchPage(0);
    EXPECT_FALSE(item->isEnabled());
}

TEST_F(LivePageWindowReopened, ClosedWindowComesBackInFrontAsTheOneWindow) {
    const quint16 port = freePort();
    switchPage(port);
    ASSERT_EQ(addressWindows().size(), 1);
    LivePageWindow* const shown = addressWindows().front();
    EXPECT_TRUE(shown->isVisible()) << "switching the page on shows it";
    EXPECT_EQ(shown->address(), QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));

    shown->close();
    QMenu& popup = *window.ui().PopupMenuProtokol;
    popup.popup(QPoint(0, 0));
    QTest::mouseClick(
        &popup, Qt::LeftButton, {},
        popup.actionGeometry(window.feature<LivePageFeature>()->showAction()).center());
    EXPECT_EQ(addressWindows(), QList<LivePageWindow*>{shown});
    EXPECT_TRUE(shown->isVisible()) << "the pop-up menu shows it again";
    EXPECT_TRUE(inFront(*shown));

    shown->close();
    pressKeyInMainWindow();
    EXPECT_EQ(addressWindows(), QList<LivePageWindow*>{shown});
    EXPECT_TRUE(shown->isVisible()) << "Strg+L shows it again";
    EXPECT_TRUE(inFront(*shown));

    // Still open behind the main window: the key brings it to the front.
    pressKeyInMainWindow();
    EXPECT_EQ(addressWindows(), QList<LivePageWindow*>{shown});
    EXPECT_TRUE(inFront(*shown));

    // In front during a run, it leaves the run keys working.
    QTest::keyClick(shown, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(window.run().model().state(), RunState::Running);
}

TEST_F(LivePageWindowReopened, TheWindowGoesWhenThePageIsSwitchedOffAndFollowsANewPort) {
    switchPage(freePort());
    ASSERT_EQ(addressWindows().size(), 1);
    LivePageWindow* const shown = addressWindows().front();
    ASSERT_TRUE(shown->isVisible());

    switchPage(0);
    EXPECT_FALSE(shown->isVisible()) << "no address of a page that is not served";

    const quint16 port = freePort();
    switchPage(port);
    EXPECT_EQ(addressWindows(), QList<LivePageWindow*>{shown});
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->address(), QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
}

} // namespace
