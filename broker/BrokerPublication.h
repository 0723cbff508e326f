#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class SecretStore;

// The message of one protocol line, carrying its number.
using LineMessageMaker = std::function<QByteArray(qint64 sequence, const QString& line)>;

struct BrokerPublicationSetup {
    // "mqtt://host:1883/race-name" (see BrokerAddress).
    QString address;
    // The certificate authorities a TLS broker is checked against; empty for the
    // system's.
    QString caFile;
    // Where messages wait for the broker: beside the backup.
    QString outboxFolder;
    LineMessageMaker lineMessage;
    // Null for the desktop's.
    std::shared_ptr<SecretStore> secrets;
    // Told when statusText() or reached() changed, on any thread.
    std::function<void()> statusChanged;
};

// The race published through an MQTT broker: each protocol line once, in order, and
// the latest results. It never makes its caller wait: the broker is served on a
// thread of its own, and what it has not acknowledged waits on disk.
// Plain C++, no QObject: the client lives in a module of its own (BrokerModule.h).
class BrokerPublication {
public:
    BrokerPublication() = default;
    BrokerPublication(const BrokerPublication&) = delete;
    BrokerPublication& operator=(const BrokerPublication&) = delete;
    virtual ~BrokerPublication() = default;

    virtual void publishLine(const QString& line) = 0;
    // The results document, kept by the broker for subscribers to come; only the
    // newest counts.
    virtual void publishResults(const QByteArray& document) = 0;
    // For the status line, in German: whether the broker is reached, and if not why
    // and how many messages wait.
    virtual QString statusText() const = 0;
    virtual bool reached() const = 0;
    // The number of the last line handed over (0 before the first), for the snapshot
    // that includes it.
    virtual qint64 lastSequence() const = 0;
};

// Made by the broker's module (BrokerModule.h), which links the client library.
std::unique_ptr<BrokerPublication> CreateBrokerPublication(BrokerPublicationSetup setup);
// What publishes nothing and says why in the status line.
std::unique_ptr<BrokerPublication> CreateUnusablePublication(QString why);
