#pragma once

#include <QByteArray>
#include <QString>
#include <mutex>
#include <vector>

struct mosquitto;

struct ReceivedMessage {
    QByteArray topic;
    QByteArray payload;
    bool retained = false;
};

// A subscriber with a session the broker keeps (a fixed client id, no clean start),
// on the library's own thread, reconnecting by itself: what a club's website would
// run. It keeps every message as it came, duplicates included.
class TestSubscriber {
public:
    TestSubscriber(int port, const QString& topicFilter, const QString& clientId,
                   const QString& user = {}, const QString& password = {});
    ~TestSubscriber();
    TestSubscriber(const TestSubscriber&) = delete;
    TestSubscriber& operator=(const TestSubscriber&) = delete;

    std::vector<ReceivedMessage> received() const;
    bool subscribed() const;

    static void onConnect(mosquitto* handle, void* self, int code);
    static void onSubscribe(mosquitto* handle, void* self, int, int, const int*);
    static void onMessage(mosquitto* handle, void* self, const struct mosquitto_message* message);

private:
    mosquitto* handle_ = nullptr;
    QByteArray filter_;
    mutable std::mutex mutex_;
    std::vector<ReceivedMessage> received_;
    bool subscribed_ = false;
};
