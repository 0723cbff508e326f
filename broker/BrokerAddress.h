#pragma once

#include <QString>
#include <optional>

// Where the race goes: "mqtt://host:1883/race-name", "mqtts://host/race-name" for
// TLS (port 8883 unless given), "mqtt://user@host/race-name" when the broker wants a
// login (the password is kept in the desktop's secret store, never in the address).
struct BrokerAddress {
    QString host;
    int port = 1883;
    bool tls = false;
    QString user;
    QString race;

    // Each protocol line, numbered.
    QString protocolTopic() const { return QStringLiteral("kronalt/%1/protocol").arg(race); }
    // The results, kept by the broker for every subscriber that comes later.
    QString resultsTopic() const { return QStringLiteral("kronalt/%1/results").arg(race); }
    // "host:port" as the status line and the secret store name it.
    QString server() const;

    bool operator==(const BrokerAddress&) const = default;
};

struct ParsedBrokerAddress {
    std::optional<BrokerAddress> address;
    // Why the text is no address, in German; empty when it is one.
    QString error;
};

// The race name becomes part of a topic: one level of letters, digits, "-", "_" and
// ".", so that it can neither hold a wildcard nor reach another race's topics.
ParsedBrokerAddress ParseBrokerAddress(const QString& text);
