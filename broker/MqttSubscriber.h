/*
 * Declares a broker subscription whose status may be asked from one thread while the library's
 * thread changes it through the static callbacks.
 */
#pragma once

#include "broker/BrokerAddress.h"
#include "broker/BrokerSubscription.h"
#include "broker/Mosquitto.h"

#include <mutex>

struct mosquitto_message;

// The subscription on the library's own thread (it reconnects by itself), with a
// session the broker keeps, QoS 1.
class MqttSubscriber final : public BrokerSubscription {
public:
    MqttSubscriber(BrokerAddress address, BrokerSubscriptionSetup setup);
    ~MqttSubscriber() override;

    QString statusText() const override;
    bool reached() const override;

    // Static because the library takes plain C function pointers; `self` is the object given to
    // NewMosquitto().
    static void onConnect(mosquitto* handle, void* self, int code);
    static void onDisconnect(mosquitto* handle, void* self, int code);
    static void onMessage(mosquitto* handle, void* self, const mosquitto_message* message);

private:
    void report(BrokerState state, const QString& detail = {});

    const BrokerAddress address_;
    const BrokerSubscriptionSetup setup_;
    const QByteArray protocolTopic_;
    const QByteArray resultsTopic_;
    mutable std::mutex mutex_;
    BrokerState state_ = BrokerState::Connecting;
    QString detail_;
    // True from an accepted connection to its end; tells onDisconnect() which kind of failure it
    // has.
    bool acknowledged_ = false;
    MosquittoHandle handle_;
};
