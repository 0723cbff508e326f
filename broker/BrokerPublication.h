#pragma once

#include <QByteArray>
#include <QObject>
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
};

// The race published through an MQTT broker: each protocol line once, in order, and
// the latest results. It never makes its caller wait: the broker is served on a
// thread of its own, and what it has not acknowledged waits on disk.
class BrokerPublication : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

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

signals:
    // Queued to the thread that created the publication.
    void statusChanged();
};

// The one way in: the library behind it is linked only by whoever calls this.
std::unique_ptr<BrokerPublication> CreateBrokerPublication(BrokerPublicationSetup setup);
