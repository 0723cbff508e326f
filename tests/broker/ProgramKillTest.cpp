#include "broker/BrokerTestSupport.h"
#include "broker/MosquittoBroker.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray protocolTopic = "kronalt/lauf-9/protocol";

// The publishing program, killed with SIGKILL by the test.
class Driver {
public:
    Driver(const QString& outboxFolder, const QString& url) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(KRONALT_PUBLISH_DRIVER), {outboxFolder, url});
    }
    ~Driver() { kill(); }

    // Hands the lines over and waits until the program has taken each.
    bool publish(const QStringList& lines) {
        for (const QString& line : lines)
            process_.write(line.toUtf8() + '\n');
        int confirmed = 0;
        while (confirmed < lines.size()) {
            if (!process_.canReadLine() && !process_.waitForReadyRead(20000))
                return false;
            while (process_.canReadLine() && process_.readLine() == "ok\n")
                ++confirmed;
        }
        return true;
    }
    void kill() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished(20000);
    }

private:
    QProcess process_;
};

// The program is killed with lines only on disk (the broker away), and again while it
// is sending: the subscriber gets every line once, in order.
TEST(ProgramKillTest, EveryLineOnceAndInOrderAcrossKillsOfThePublishingProgram) {
    QTemporaryDir outbox;
    MosquittoBroker broker;
    const QString url = broker.url(QStringLiteral("lauf-9"));
    {
        Driver away(outbox.path(), url);
        ASSERT_TRUE(away.publish(NumberedTexts(QStringLiteral("Zeile "), 1, 3)));
    }
    ASSERT_TRUE(broker.start()) << broker.failure().toStdString();
    TestSubscriber subscriber(broker.port(), QString::fromUtf8(protocolTopic),
                              QStringLiteral("tafel"));
    ASSERT_TRUE(Eventually([&] { return subscriber.subscribed(); }));
    const auto receivedAll = [&](int last) {
        return Eventually([&] {
                   const auto lines = LinesOnceInOrder(subscriber.received(), protocolTopic);
                   return !lines || lines->size() >= last;
               }) &&
               LinesOnceInOrder(subscriber.received(), protocolTopic) ==
                   NumberedTexts(QStringLiteral("Zeile "), 1, last);
    };
    {
        Driver back(outbox.path(), url);
        ASSERT_TRUE(back.publish(NumberedTexts(QStringLiteral("Zeile "), 4, 6)));
        ASSERT_TRUE(receivedAll(6));
        ASSERT_TRUE(back.publish(NumberedTexts(QStringLiteral("Zeile "), 7, 60)));
        // killed at once, while most of them are still to be sent
    }
    Driver again(outbox.path(), url);
    ASSERT_TRUE(again.publish({QStringLiteral("Zeile 61")}));
    EXPECT_TRUE(receivedAll(61));
}

} // namespace
