/*
 * Runs a libmosquitto client against a broker on this machine and collects what arrives. The
 * library's thread calls the static callbacks, which find their object through the pointer given
 * to mosquitto_new, while the test's thread polls the two getters. Both sides take the mutex.
 */
#include "broker/TestSubscriber.h"

#include <mosquitto.h>

TestSubscriber::TestSubscriber(int port, const QString& topicFilter, const QString& clientId,
                               const QString& user, const QString& password)
    : filter_(topicFilter.toUtf8()) {
    mosquitto_lib_init();
    handle_ = mosquitto_new(clientId.toUtf8().constData(), false, this);
    if (!user.isEmpty())
        mosquitto_username_pw_set(handle_, user.toUtf8().constData(),
                                  password.toUtf8().constData());
    // The callbacks are set before the loop starts, so the connection cannot come up without them.
    mosquitto_connect_callback_set(handle_, &TestSubscriber::onConnect);
    mosquitto_subscribe_callback_set(handle_, &TestSubscriber::onSubscribe);
    mosquitto_message_callback_set(handle_, &TestSubscriber::onMessage);
    mosquitto_reconnect_delay_set(handle_, 1, 1, false);
    mosquitto_connect_async(handle_, "127.0.0.1", port, 30);
    mosquitto_loop_start(handle_);
}

TestSubscriber::~TestSubscriber() {
    // Disconnecting and stopping the thread come before the destroy, as the thread uses the handle
    // until then.
    mosquitto_disconnect(handle_);
    mosquitto_loop_stop(handle_, true);
    mosquitto_destroy(handle_);
}

void TestSubscriber::onConnect(mosquitto* handle, void* self, int code) {
    // Subscribing here and not in the constructor repeats the subscription after a reconnect.
    if (code == 0)
        mosquitto_subscribe(handle, nullptr,
                            static_cast<TestSubscriber*>(self)->filter_.constData(), 1);
}

void TestSubscriber::onSubscribe(mosquitto*, void* self, int, int, const int*) {
    auto* subscriber = static_cast<TestSubscriber*>(self);
    const std::lock_guard lock(subscriber->mutex_);
    subscriber->subscribed_ = true;
}

void TestSubscriber::onMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto* subscriber = static_cast<TestSubscriber*>(self);
    const std::lock_guard lock(subscriber->mutex_);
    subscriber->received_.push_back(
        {QByteArray(message->topic),
         QByteArray(static_cast<const char*>(message->payload), message->payloadlen),
         message->retain});
}

std::vector<ReceivedMessage> TestSubscriber::received() const {
    // Returns a copy, so the caller can read it unlocked while messages keep arriving.
    const std::lock_guard lock(mutex_);
    return received_;
}

bool TestSubscriber::subscribed() const {
    const std::lock_guard lock(mutex_);
    return subscribed_;
}
