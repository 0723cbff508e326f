// The main window publishes through a real broker once the settings name one.
#include "app/TFormMain.h"
#include "broker/BrokerTestSupport.h"
#include "broker/MosquittoBroker.h"
#include "controls/TBitBtnWithColor.h"
#include "features/broker/BrokerFeature.h"
#include "features/broker/BrokerLink.h"
#include "protocol/ProtocolPane.h"
#include "support/FakePlatform.h"

#include <QJsonArray>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// The topics below are what the window must derive from the race name "vereinsrennen" at the end
// of the broker address: "kronalt/", the race, then "protocol" or "results".
const QString keyPath = QStringLiteral("\\Software\\Kronalt");
const QByteArray protocolTopic = "kronalt/vereinsrennen/protocol";
const QByteArray resultsTopic = "kronalt/vereinsrennen/results";

// The window is shown first because a child of a hidden window reports isVisible() as false
// whatever the feature decided, and the last check would then prove nothing.
TEST(MainWindowPublication, NothingOfTheBrokerWithoutAnAddress) {
    FakePlatform fake;
    TFormMain window(fake.platform());
    window.show();
    EXPECT_EQ(window.feature<BrokerFeature>()->link(), nullptr);
    EXPECT_FALSE(window.feature<BrokerFeature>()->statusLine()->isVisible());
}

TEST(MainWindowPublication, WithoutItsModuleTheStatusLineSaysSoAndTheRunGoesOn) {
    FakePlatform fake;
    // An address is set but LinkBrokerModule is not called, so the program folder holds no broker
    // module and the feature can only report that.
    fake.registry.setValue(keyPath, RegistryValue::string(QStringLiteral("MqttBroker"),
                                                          QStringLiteral("mqtt://rechner/lauf")));
    TFormMain window(fake.platform());
    window.show();
    EXPECT_TRUE(window.feature<BrokerFeature>()->statusLine()->text().startsWith(
        u"MQTT: das Modul für den Broker fehlt"))
        << window.feature<BrokerFeature>()->statusLine()->text().toStdString();
    QTest::mouseClick(window.ui().bSTART, Qt::LeftButton);
    // The START click must still write its two protocol lines: timing does not depend on the
    // module.
    EXPECT_EQ(window.protocol().lines().size(), 2);
}

TEST(MainWindowPublication, TheRunGoesOutLineByLineWithItsResultsAndTheStatusLineSaysWhere) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start()) << broker.failure().toStdString();
    // The wildcard takes in both the protocol and the results topic. The subscription must stand
    // before the window publishes, since a broker does not replay ordinary messages to a client
    // that subscribes later.
    TestSubscriber website(broker.port(), QStringLiteral("kronalt/vereinsrennen/#"),
                           QStringLiteral("vereinsseite"));
    ASSERT_TRUE(Eventually([&] { return website.subscribed(); }));

    FakePlatform fake;
    fake.registry.setValue(keyPath,
                           RegistryValue::string(QStringLiteral("MqttBroker"),
                                                 broker.url(QStringLiteral("vereinsrennen"))));
    // The registry value and the module are both in place before the window is built, so it finds
    // them whenever it first looks.
    LinkBrokerModule(fake.location.directory.path());
    TFormMain window(fake.platform());
    window.show();
    const QLabel& status = *window.feature<BrokerFeature>()->statusLine();
    const QString reached = QStringLiteral("MQTT: Broker 127.0.0.1:%1 erreicht").arg(broker.port());
    ASSERT_TRUE(Eventually([&] { return status.text() == reached; }))
        << status.text().toStdString();
    EXPECT_TRUE(status.isVisible());

    const MainWindowUi& ui = window.ui();
    QTest::mouseClick(ui.bSTART, Qt::LeftButton);
    // The two advances add up to 12'340 + 50'000 = 62'340 ms, that is 1 minute and 2.34 seconds,
    // which the results must show as "1.02,34".
    fake.ticks.advance(12'340);
    QTest::mouseClick(ui.bLAP, Qt::LeftButton);
    fake.ticks.advance(50'000);
    QTest::mouseClick(ui.bSTOP, Qt::LeftButton);
    const QStringList lines = window.protocol().lines();
    ASSERT_GE(lines.size(), 4);

    const auto received = [&] { return LinesOnceInOrder(website.received(), protocolTopic); };
    // More lines than expected also end the wait; the comparison after it then fails on the
    // surplus.
    ASSERT_TRUE(Eventually([&] { return received() && received()->size() >= lines.size(); }));
    EXPECT_EQ(*received(), lines);
    for (const ReceivedMessage& message : website.received()) {
        if (message.topic == protocolTopic) {
            EXPECT_EQ(QJsonDocument::fromJson(message.payload)["type"].toString(), u"line");
        }
    }
    // The newest snapshot names the finished run with its time and the last line in it.
    const auto lastSnapshot = [&] {
        // Later snapshots overwrite earlier ones, so the last to arrive wins. With none received
        // the object is empty and its "seq" reads as 0, which cannot match a run of at least four
        // lines.
        QJsonObject snapshot;
        for (const ReceivedMessage& message : website.received()) {
            if (message.topic == resultsTopic)
                snapshot = QJsonDocument::fromJson(message.payload).object();
        }
        return snapshot;
    };
    // Snapshots come on their own topic and may trail the lines, so the test waits for the one
    // whose number equals that of the last line.
    ASSERT_TRUE(Eventually([&] { return lastSnapshot()["seq"].toInteger() == lines.size(); }));
    const QJsonObject snapshot = lastSnapshot();
    EXPECT_EQ(snapshot["type"].toString(), u"snapshot");
    EXPECT_EQ(snapshot["clock"]["state"].toString(), u"stopped");
    const QJsonArray results = snapshot["categories"][0]["results"].toArray();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0]["time"].toString(), u"1.02,34");

    broker.stop();
    ASSERT_TRUE(Eventually([&] { return status.text().contains(u"nicht erreichbar"); }))
        << status.text().toStdString();
    // RESET is clicked only after the loss of the broker shows in the status line. Clicked
    // earlier, its line could still go out and nothing would be left waiting.
    QTest::mouseClick(ui.bRESET, Qt::LeftButton);
    ASSERT_TRUE(Eventually([&] {
        return status.text().endsWith(u"1 Meldung wartet auf der Festplatte");
    })) << status.text().toStdString();
    EXPECT_EQ(status.palette().color(QPalette::Window), QColor(Qt::red));
}

} // namespace
