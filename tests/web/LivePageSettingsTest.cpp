// The live page switched on, moved and switched off from "Einstellungen" on the real
// main window, the dialog answered from inside its modal loop.
#include "WebClient.h"
#include "app/LivePublication.h"
#include "app/TFormMain.h"
#include "settings/TCfgDialog.h"
#include "support/FakePlatform.h"
#include "support/ModalDialogDriver.h"
#include "web/LiveWebServer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void setAddress(QLineEdit& field, const QString& text) {
    QTest::mouseClick(&field, Qt::LeftButton);
    field.selectAll();
    QTest::keyClicks(&field, text);
}

TEST(LivePageSettings, TheDialogSwitchesThePageOnAtItsAddressAndOffAgain) {
    FakePlatform fake;
    TFormMain window(fake.platform());
    window.show();
    window.enableLivePage([&fake](QString&) { return CreateLiveWebServer(fake.ticks); });
    ASSERT_EQ(window.livePage()->server(), nullptr) << "nothing made while the page is off";

    const quint16 port = freePort();
    whenModalShows<TCfgDialog>([port](TCfgDialog& dialog) {
        const CfgDialogUi& ui = dialog.ui();
        QTest::mouseClick(ui.cbWeb, Qt::LeftButton, {}, QPoint(6, ui.cbWeb->height() / 2));
        ui.seWebPort->setValue(port);
        setAddress(*ui.edWebAddress, QStringLiteral("127.0.0.1"));
        QTest::mouseClick(ui.OKBtn, Qt::LeftButton);
    });
    window.ui().EinstellunGen1->trigger();

    EXPECT_EQ(window.settings().WebPort, port);
    EXPECT_EQ(window.settings().WebAddress, QStringLiteral("127.0.0.1"));
    ASSERT_NE(window.livePage()->server(), nullptr);
    EXPECT_EQ(window.livePage()->server()->port(), port);
    EXPECT_EQ(window.livePage()->server()->pageUrl(),
              QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    EXPECT_EQ(Fetch(port, "/").status, 200);

    whenModalShows<TCfgDialog>([](TCfgDialog& dialog) {
        const CfgDialogUi& ui = dialog.ui();
        EXPECT_TRUE(ui.cbWeb->isChecked());
        QTest::mouseClick(ui.cbWeb, Qt::LeftButton, {}, QPoint(6, ui.cbWeb->height() / 2));
        QTest::mouseClick(ui.OKBtn, Qt::LeftButton);
    });
    window.ui().EinstellunGen1->trigger();

    EXPECT_EQ(window.settings().WebPort, 0u);
    EXPECT_EQ(window.settings().WebAddress, QStringLiteral("127.0.0.1")) << "kept for later";
    EXPECT_EQ(window.livePage()->server()->port(), 0);
    EXPECT_EQ(Fetch(port, "/").status, 0);
}

} // namespace
