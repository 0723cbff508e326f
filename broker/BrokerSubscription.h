#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class SecretStore;

struct BrokerSubscriptionSetup {
    // The timing PC's "mqtt://host:1883/race-name".
    QString address;
    QString caFile;
    // The session the broker keeps for this reader while it is away, so that no line
    // is missed: one per reading PC and race.
    QString sessionId;
    // Null for the desktop's.
    std::shared_ptr<SecretStore> secrets;
};

// A race read from the broker: the protocol's lines and the newest snapshot, as they
// come (a line may come twice; its number tells). Served on a thread of its own; the
// signals are queued to the thread that created it.
class BrokerSubscription : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QString statusText() const = 0;
    virtual bool reached() const = 0;

signals:
    void statusChanged();
    void lineArrived(const QByteArray& message);
    void snapshotArrived(const QByteArray& message);
};

std::unique_ptr<BrokerSubscription> CreateBrokerSubscription(BrokerSubscriptionSetup setup);
