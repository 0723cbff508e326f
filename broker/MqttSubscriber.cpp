/*
 * Receives the protocol lines and result snapshots a broker publishes and passes each to a
 * callback of the setup. The constructor builds the client and starts the library's loop thread;
 * from then on the static callbacks run on that thread and find their object through the `self`
 * pointer. State and detail are shared with the thread that asks for the status, so they are
 * touched only under the mutex.
 */
#include "broker/MqttSubscriber.h"

#include "broker/SecretStore.h"

#include <mosquitto.h>

MqttSubscriber::MqttSubscriber(BrokerAddress address, BrokerSubscriptionSetup setup)
    : address_(std::move(address)), setup_(std::move(setup)),
      protocolTopic_(address_.protocolTopic().toUtf8()),
      resultsTopic_(address_.resultsTopic().toUtf8()) {
    std::optional<QString> password;
    if (!address_.user.isEmpty()) {
        const auto secrets =
            setup_.secrets ? setup_.secrets : std::shared_ptr(CreateDesktopSecretStore());
        password = secrets->password(address_.server(), address_.user);
    }
    BrokerFailure failure;
    handle_ = NewMosquitto(address_, setup_.caFile, password, this, failure, setup_.sessionId);
    // Without a handle the object lives on and only reports its failure; no loop is started, and
    // the destructor has nothing to stop.
    if (!handle_) {
        report(failure.state, failure.detail);
        return;
    }
    // Set before the loop starts, or the first connection could pass unnoticed.
    mosquitto_connect_callback_set(handle_.get(), &MqttSubscriber::onConnect);
    mosquitto_disconnect_callback_set(handle_.get(), &MqttSubscriber::onDisconnect);
    mosquitto_message_callback_set(handle_.get(), &MqttSubscriber::onMessage);
    // The pause between attempts grows from 1 to at most 5 seconds.
    mosquitto_reconnect_delay_set(handle_.get(), 1, 5, true);
    const int result = mosquitto_connect_async(handle_.get(), address_.host.toUtf8().constData(),
                                               address_.port, 30);
    if (result != MOSQ_ERR_SUCCESS) {
        const BrokerFailure refused = FailureOfError(result, errno, address_.tls, false);
        report(refused.state, refused.detail);
    }
    // The library's loop connects again after any failure, the first one too.
    mosquitto_loop_start(handle_.get());
}

MqttSubscriber::~MqttSubscriber() {
    if (!handle_)
        return;
    // Disconnecting first gives onDisconnect() a success code, so no failure is reported; once the
    // loop has stopped, no callback can reach the dying object.
    mosquitto_disconnect(handle_.get());
    mosquitto_loop_stop(handle_.get(), true);
}

QString MqttSubscriber::statusText() const {
    const std::lock_guard lock(mutex_);
    return BrokerStatusText(state_, address_.server(), detail_, 0);
}

bool MqttSubscriber::reached() const {
    const std::lock_guard lock(mutex_);
    return state_ == BrokerState::Reached;
}

// Called from the constructor and from the library's thread. An unchanged state notifies nobody,
// so repeated failed attempts stay quiet.
void MqttSubscriber::report(BrokerState state, const QString& detail) {
    {
        const std::lock_guard lock(mutex_);
        if (state_ == state && detail_ == detail)
            return;
        state_ = state;
        detail_ = detail;
    }
    // Outside the lock, since the listener may call statusText(), which takes the same mutex.
    if (setup_.statusChanged)
        setup_.statusChanged();
}

void MqttSubscriber::onConnect(mosquitto* handle, void* self, int code) {
    auto* subscriber = static_cast<MqttSubscriber*>(self);
    if (code != 0) {
        const BrokerFailure failure = FailureOfRefusal(code);
        subscriber->report(failure.state, failure.detail);
        return;
    }
    subscriber->acknowledged_ = true;
    const char* const topics[] = {subscriber->protocolTopic_.constData(),
                                  subscriber->resultsTopic_.constData()};
    // Subscribed again at each accepted connection, so it does not depend on the broker still
    // having the session.
    mosquitto_subscribe_multiple(handle, nullptr, 2, const_cast<char* const*>(topics), 1, 0,
                                 nullptr);
    subscriber->report(BrokerState::Reached);
}

void MqttSubscriber::onDisconnect(mosquitto*, void* self, int code) {
    auto* subscriber = static_cast<MqttSubscriber*>(self);
    if (code == MOSQ_ERR_SUCCESS)
        return; // ended on purpose
    const BrokerFailure failure =
        FailureOfError(code, errno, subscriber->address_.tls, subscriber->acknowledged_);
    subscriber->acknowledged_ = false;
    // Only a loss after Reached is news here: a refusal already reported by onConnect() keeps its
    // more exact reason.
    if (subscriber->reached())
        subscriber->report(failure.state, failure.detail);
}

void MqttSubscriber::onMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto* subscriber = static_cast<MqttSubscriber*>(self);
    const QByteArray topic(message->topic);
    // Copied with its length, because the library frees the message after the callback and a
    // payload has no terminating zero.
    const QByteArray payload(static_cast<const char*>(message->payload), message->payloadlen);
    const BrokerSubscriptionSetup& setup = subscriber->setup_;
    if (topic == subscriber->protocolTopic_ && setup.lineArrived)
        setup.lineArrived(payload);
    else if (topic == subscriber->resultsTopic_ && setup.snapshotArrived)
        setup.snapshotArrived(payload);
}
