#pragma once

#include "broker/BrokerAddress.h"
#include "broker/BrokerPublication.h"
#include "broker/Mosquitto.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class Outbox;

// The publication on a thread of its own. The GUI thread only appends to the outbox
// (one write, no sync) and wakes the thread; the thread syncs the outbox, connects,
// sends one message at a time and takes it off the outbox at the broker's
// acknowledgement, so the messages arrive in order and a lost connection repeats at
// most the one message that was on its way.
class MqttPublisher final : public BrokerPublication {
public:
    MqttPublisher(BrokerAddress address, BrokerPublicationSetup setup);
    ~MqttPublisher() override;

    void publishLine(const QString& line) override;
    void publishResults(const QByteArray& document) override;
    QString statusText() const override;
    bool reached() const override;
    qint64 lastSequence() const override;

    static void onConnect(mosquitto* handle, void* self, int code);
    static void onDisconnect(mosquitto* handle, void* self, int code);
    static void onPublish(mosquitto* handle, void* self, int messageId);

private:
    enum class InFlight { Nothing, Line, Results };

    void run();
    void connect();
    void dropConnection(const BrokerFailure& failure);
    void sendNext();
    void acknowledged(int messageId);
    void report(BrokerState state, const QString& detail = {});
    void outboxFailed(const QString& reason);
    void notify() const;

    const BrokerAddress address_;
    const BrokerPublicationSetup setup_;
    const QByteArray protocolTopic_;
    const QByteArray resultsTopic_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::unique_ptr<Outbox> outbox_;
    bool unsynced_ = false;
    QByteArray results_;
    quint64 resultsVersion_ = 0;
    quint64 resultsAcknowledged_ = 0;
    BrokerState state_ = BrokerState::Connecting;
    QString detail_;
    QString outboxProblem_;
    bool stopping_ = false;

    // The thread's own.
    MosquittoHandle handle_;
    std::optional<QString> password_;
    bool acknowledgedConnection_ = false;
    BrokerFailure failure_;
    bool failed_ = false;
    InFlight inFlight_ = InFlight::Nothing;
    int inFlightId_ = 0;
    quint64 inFlightVersion_ = 0;
    std::chrono::steady_clock::time_point connectStarted_;
    std::chrono::milliseconds retryAfter_{0};

    std::thread thread_;
};
