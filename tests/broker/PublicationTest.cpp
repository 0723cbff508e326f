/*
 * Runs publications against real mosquitto processes and checks what a separate subscriber gets,
 * what the status text says and what the outbox file holds. Lines travel as JSON from
 * NumberedLineMessage through the outbox and the broker to a TestSubscriber, where
 * LinesOnceInOrder turns them back into a list. Publications made one after the other in a test
 * share queue and numbering through the fixture's folder, unless the test changes it. Whatever
 * depends on another process is polled with Eventually, and subscribers to the lines are
 * subscribed before publishing starts, so that no line passes them by.
 */
#include "broker/BrokerPublication.h"
#include "broker/BrokerTestSupport.h"
#include "broker/MosquittoBroker.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QByteArray protocolTopic = "kronalt/lauf-7/protocol";

class PublicationTest : public ::testing::Test {
protected:
    // The folder is read at each call, so a test can point outboxFolder_ elsewhere before the next
    // publication. The secret store is shared with the test, which can change its passwords
    // between two publications.
    std::unique_ptr<BrokerPublication> publish(const QString& url, const QString& caFile = {}) {
        return CreateBrokerPublication(BrokerPublicationSetup{.address = url,
                                                              .caFile = caFile,
                                                              .outboxFolder = outboxFolder_,
                                                              .lineMessage = &NumberedLineMessage,
                                                              .secrets = secrets_,
                                                              .statusChanged = {}});
    }
    static void publishAll(BrokerPublication& publication, const QStringList& lines) {
        for (const QString& line : lines)
            publication.publishLine(line);
    }
    // Tests count "\nP " for messages and "\nA " for acknowledgements. The leading line break ties
    // a match to the start of a line; the first record is counted too, because the numbering line
    // stands before it.
    QByteArray outboxFile() const {
        QFile file(outboxFolder_ + QStringLiteral("/Kronalt-MQTT-Warteschlange.dat"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The folder comes first because outboxFolder_ takes its path from it.
    QTemporaryDir folder_;
    QString outboxFolder_ = folder_.path();
    std::shared_ptr<FakeSecretStore> secrets_ = std::make_shared<FakeSecretStore>();
};

// Every line once, in order, and nothing else.
void ExpectReceived(const TestSubscriber& subscriber, const QStringList& lines) {
    // A gap also ends the wait, since later messages cannot mend it; the assertion further down
    // then reports it without the full 20 seconds passing.
    const auto enough = [&] {
        const auto received = LinesOnceInOrder(subscriber.received(), protocolTopic);
        return !received || received->size() >= lines.size();
    };
    EXPECT_TRUE(Eventually(enough))
        << "received only "
        << LinesOnceInOrder(subscriber.received(), protocolTopic)->join(u',').toStdString();
    const auto received = LinesOnceInOrder(subscriber.received(), protocolTopic);
    ASSERT_TRUE(received) << "a line missing or out of order";
    EXPECT_EQ(*received, lines);
}

TEST_F(PublicationTest, EveryLineOnceAndInOrderAcrossABrokerRestart) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start()) << broker.failure().toStdString();
    TestSubscriber subscriber(broker.port(), QString::fromUtf8(protocolTopic),
                              QStringLiteral("tafel"));
    ASSERT_TRUE(Eventually([&] { return subscriber.subscribed(); }));
    auto publication = publish(broker.url(QStringLiteral("lauf-7")));
    ASSERT_TRUE(Eventually([&] { return publication->reached(); }));
    EXPECT_EQ(
        publication->statusText().toStdString(),
        QStringLiteral("MQTT: Broker 127.0.0.1:%1 erreicht").arg(broker.port()).toStdString());

    publishAll(*publication, NumberedTexts(QStringLiteral("Zeile "), 1, 5));
    ExpectReceived(subscriber, NumberedTexts(QStringLiteral("Zeile "), 1, 5));

    broker.stop();
    ASSERT_TRUE(Eventually([&] { return !publication->reached(); }));
    publishAll(*publication, NumberedTexts(QStringLiteral("Zeile "), 6, 10));
    EXPECT_TRUE(publication->statusText().startsWith(
        QStringLiteral("MQTT: Broker 127.0.0.1:%1 nicht erreichbar").arg(broker.port())))
        << publication->statusText().toStdString();
    EXPECT_TRUE(
        publication->statusText().endsWith(QStringLiteral("5 Meldungen warten auf der Festplatte")))
        << publication->statusText().toStdString();
    // On disk, whatever becomes of the program meanwhile.
    EXPECT_EQ(outboxFile().count("\nP ") - outboxFile().count("\nA "), 5)
        << outboxFile().toStdString();

    // The broker returns on the same port with its saved sessions, so publication and subscriber
    // can both find it again under the old address.
    ASSERT_TRUE(broker.start()) << broker.failure().toStdString();
    ExpectReceived(subscriber, NumberedTexts(QStringLiteral("Zeile "), 1, 10));
    ASSERT_TRUE(Eventually([&] { return publication->reached(); }));
    // Acknowledged lines are taken off.
    ASSERT_TRUE(Eventually([&] { return outboxFile().count("\nA ") == 10; }));
}

TEST_F(PublicationTest, NumberingGoesOnAfterARestartOfThePublication) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start()) << broker.failure().toStdString();
    TestSubscriber subscriber(broker.port(), QString::fromUtf8(protocolTopic),
                              QStringLiteral("tafel"));
    ASSERT_TRUE(Eventually([&] { return subscriber.subscribed(); }));
    for (const auto& [first, last] : {std::pair{1, 3}, std::pair{4, 6}}) {
        auto publication = publish(broker.url(QStringLiteral("lauf-7")));
        publishAll(*publication, NumberedTexts(QStringLiteral("Zeile "), first, last));
        ExpectReceived(subscriber, NumberedTexts(QStringLiteral("Zeile "), 1, last));
    }
}

TEST_F(PublicationTest, TheNewestResultsStayWithTheBrokerForLaterSubscribers) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start()) << broker.failure().toStdString();
    {
        auto publication = publish(broker.url(QStringLiteral("lauf-7")));
        publication->publishLine(QStringLiteral("Zeile 1"));
        publication->publishResults("{\"runs\":1}");
        publication->publishResults("{\"runs\":2}");
        // The watcher makes sure the second result has reached the broker before the publication
        // ends with this block. It looks only at the newest message, because it may or may not see
        // the first result, depending on when it subscribes.
        TestSubscriber watcher(broker.port(), QStringLiteral("kronalt/lauf-7/results"),
                               QStringLiteral("beobachter"));
        ASSERT_TRUE(Eventually([&] {
            return !watcher.received().empty() &&
                   watcher.received().back().payload == "{\"runs\":2}";
        }));
    }
    TestSubscriber later(broker.port(), QStringLiteral("kronalt/lauf-7/results"),
                         QStringLiteral("spaeter"));
    // A broker keeps one retained message per topic, so a newcomer gets exactly one, the newest,
    // although its publisher is gone. The retained flag shows that it came from the broker's store
    // and not live.
    ASSERT_TRUE(Eventually([&] { return later.received().size() == std::size_t{1}; }));
    EXPECT_EQ(later.received().front().payload, "{\"runs\":2}");
    EXPECT_TRUE(later.received().front().retained);
}

// The login is refused, or TLS is not spoken: the operator reads why, and every line
// waits until a corrected start reaches the broker.
TEST_F(PublicationTest, ARefusedConnectionSaysWhyInGermanAndLosesNothing) {
    struct Case {
        const char* name;
        QString scheme;
        QString storedPassword;
        QString caFile;
        QString expected;
    };
    // Nothing creates this file, so the last case meets a CA file that cannot be read.
    const QString missingCa = folder_.path() + QStringLiteral("/fehlt.pem");
    const Case cases[] = {
        {"wrong password",
         QStringLiteral("mqtt"),
         QStringLiteral("falsch"),
         {},
         QStringLiteral("lehnt die Anmeldung ab (Benutzername oder Passwort falsch, oder nicht "
                        "berechtigt), Passwort im Schlüsselbund prüfen")},
        {"no password", QStringLiteral("mqtt"), {}, {}, QStringLiteral("lehnt die Anmeldung ab")},
        {"broker without TLS",
         QStringLiteral("mqtts"),
         QStringLiteral("geheim"),
         {},
         QStringLiteral("MQTT: keine TLS-Verbindung zu 127.0.0.1:")},
        {"CA file missing", QStringLiteral("mqtts"), QStringLiteral("geheim"), missingCa,
         QStringLiteral("MQTT: keine TLS-Verbindung zu 127.0.0.1:%1 (CA-Datei „%2“ nicht lesbar)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case starts the numbering at 1 again and keeps waiting lines
        // from passing into the next case. Being declared first, it also outlives the publications
        // that write to it.
        QTemporaryDir caseFolder;
        outboxFolder_ = caseFolder.path();
        MosquittoBroker broker(
            {.user = QStringLiteral("zeitnahme"), .password = QStringLiteral("geheim")});
        ASSERT_TRUE(broker.start()) << broker.failure().toStdString();
        // This subscriber logs in correctly, so an empty list later on means that the publication
        // got nothing through, not that the subscriber was shut out too.
        TestSubscriber subscriber(broker.port(), QString::fromUtf8(protocolTopic),
                                  QStringLiteral("tafel"), QStringLiteral("zeitnahme"),
                                  QStringLiteral("geheim"));
        ASSERT_TRUE(Eventually([&] { return subscriber.subscribed(); }));
        const QString server = QStringLiteral("127.0.0.1:%1").arg(broker.port());
        // Passwords are filed under host and port, and each case has a broker with a port of its
        // own.
        secrets_->passwords.clear();
        // A null password leaves the store without an entry, so the lookup finds nothing; this is
        // the "no password" case, not one with an empty password.
        if (!c.storedPassword.isNull())
            secrets_->passwords[server + QStringLiteral(" zeitnahme")] = c.storedPassword;
        const QString url = QStringLiteral("%1://zeitnahme@%2/lauf-7").arg(c.scheme, server);
        {
            // The refused publication must be gone before the corrected one opens the same outbox,
            // hence the block.
            auto refused = publish(url, c.caFile);
            publishAll(*refused, NumberedTexts(QStringLiteral("Zeile "), 1, 3));
            // Only the text for the missing CA file has places to fill, the port and the file's
            // path; the others are compared as they stand.
            const QString expected = c.expected.contains(QStringLiteral("%1"))
                                         ? c.expected.arg(broker.port()).arg(c.caFile)
                                         : c.expected;
            ASSERT_TRUE(Eventually([&] { return refused->statusText().contains(expected); }))
                << refused->statusText().toStdString();
            EXPECT_TRUE(refused->statusText().endsWith(
                QStringLiteral("3 Meldungen warten auf der Festplatte")))
                << refused->statusText().toStdString();
            // The stored login must not find its way into the queue file.
            EXPECT_FALSE(outboxFile().contains("geheim"));
        }
        EXPECT_TRUE(subscriber.received().empty());
        secrets_->passwords[server + QStringLiteral(" zeitnahme")] = QStringLiteral("geheim");
        auto corrected = publish(QStringLiteral("mqtt://zeitnahme@%1/lauf-7").arg(server));
        corrected->publishLine(QStringLiteral("Zeile 4"));
        ExpectReceived(subscriber, NumberedTexts(QStringLiteral("Zeile "), 1, 4));
    }
}

// An address with the wrong scheme still gives a publication object, which takes calls but only
// reports the error. The line is not queued either: without a usable address there is no topic it
// could wait for.
TEST_F(PublicationTest, AnAddressThatIsNoneIsToldAndPublishesNothing) {
    auto publication = publish(QStringLiteral("http://rechner/lauf"));
    publication->publishLine(QStringLiteral("Zeile 1"));
    EXPECT_EQ(publication->statusText().toStdString(),
              "MQTT: MQTT-Adresse „http://rechner/lauf“ nicht verstanden: erwartet wie "
              "mqtt://rechner:1883/rennen");
    EXPECT_FALSE(publication->reached());
    EXPECT_TRUE(outboxFile().isEmpty());
}

} // namespace
