#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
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
    // Told on the client's thread.
    std::function<void()> statusChanged;
    std::function<void(const QByteArray& message)> lineArrived;
    std::function<void(const QByteArray& message)> snapshotArrived;
};

// A race read from the broker: the protocol's lines and the newest snapshot, as they
// come (a line may come twice; its number tells), through the setup's functions,
// called on a thread of its own.
class BrokerSubscription {
public:
    BrokerSubscription() = default;
    BrokerSubscription(const BrokerSubscription&) = delete;
    BrokerSubscription& operator=(const BrokerSubscription&) = delete;
    virtual ~BrokerSubscription() = default;

    virtual QString statusText() const = 0;
    virtual bool reached() const = 0;
};

// Made by the broker's module (BrokerModule.h).
std::unique_ptr<BrokerSubscription> CreateBrokerSubscription(BrokerSubscriptionSetup setup);
std::unique_ptr<BrokerSubscription> CreateUnusableSubscription(QString why);
