#pragma once

#include "broker/SecretStore.h"
#include "broker/TestSubscriber.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <map>
#include <optional>

// Waits for a real broker, thread or process, serving the events meanwhile; whether
// the condition came true within the time. For GoogleTest: QTRY_* report to QTest.
template <typename Condition> bool Eventually(Condition&& condition, int milliseconds = 20000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

// The broker's module beside the program a test's fake location names, where the
// program looks for it.
inline void LinkBrokerModule(const QString& programFolder) {
    QFile::link(QStringLiteral(KRONALT_BROKER_MODULE),
                programFolder + QStringLiteral("/libkronalt-broker.so"));
}

// Stands in for the desktop's secret store.
class FakeSecretStore final : public SecretStore {
public:
    std::optional<QString> password(const QString& server, const QString& user) override {
        const auto found = passwords.find(server + u' ' + user);
        if (found == passwords.end())
            return std::nullopt;
        return found->second;
    }
    // By "host:port user".
    std::map<QString, QString> passwords;
};

// A line's message as these tests number it; what the program sends is tested
// where the program's own message is made.
inline QByteArray NumberedLineMessage(qint64 sequence, const QString& line) {
    return QJsonDocument(
               QJsonObject{{QStringLiteral("seq"), sequence}, {QStringLiteral("text"), line}})
        .toJson(QJsonDocument::Compact);
}

// What a subscriber makes of the messages of one topic: each number once, the first
// time it comes, as the manual tells every subscriber to do. Empty when a number
// comes that is neither the next one nor one already seen (a gap, or an order broken).
inline std::optional<QStringList> LinesOnceInOrder(const std::vector<ReceivedMessage>& received,
                                                   const QByteArray& topic) {
    QStringList lines;
    qint64 last = 0;
    for (const ReceivedMessage& message : received) {
        if (message.topic != topic)
            continue;
        const QJsonObject object = QJsonDocument::fromJson(message.payload).object();
        const qint64 sequence = object.value(QStringLiteral("seq")).toInteger();
        if (sequence <= last)
            continue;
        if (sequence != last + 1)
            return std::nullopt;
        last = sequence;
        lines.append(object.value(QStringLiteral("text")).toString());
    }
    return lines;
}

inline QStringList NumberedTexts(const QString& stem, int first, int last) {
    QStringList texts;
    for (int i = first; i <= last; ++i)
        texts.append(stem + QString::number(i));
    return texts;
}
