/*
 * Publishes protocol lines and the newest results to the broker from a thread of its own. Callers
 * only put a line into the outbox or replace the results under mutex_; the thread syncs the
 * outbox, connects, sends one message at a time and waits for its acknowledgement. A line leaves
 * the outbox only when acknowledged, so a lost connection or a restart sends it again. The outbox,
 * results and status are shared under mutex_, while the handle and the in-flight state belong to
 * the thread, where the library's callbacks run too.
 */
#include "broker/MqttPublisher.h"

#include "broker/Outbox.h"
#include "broker/SecretStore.h"
#include "platform/Errors.h"

#include <QDir>
#include <mosquitto.h>

namespace {

using namespace std::chrono_literals;

const QString outboxFileName = QStringLiteral("Kronalt-MQTT-Warteschlange.dat");
constexpr int keepAliveSeconds = 30;
// A broker that answers neither yes nor no within this time counts as away.
constexpr auto connectTimeout = 10s;
constexpr auto firstRetry = 500ms;
constexpr auto longestRetry = 5s;
// How long the thread waits in the library's loop for the broker before it looks at
// what the GUI thread has handed over: the most a new line waits to be sent.
constexpr int loopMilliseconds = 25;

} // namespace

// The topics are built from address_, not from the parameter, which has been moved from by then.
MqttPublisher::MqttPublisher(BrokerAddress address, BrokerPublicationSetup setup)
    : address_(std::move(address)), setup_(std::move(setup)),
      protocolTopic_(address_.protocolTopic().toUtf8()),
      resultsTopic_(address_.resultsTopic().toUtf8()) {
    const QString path = QDir(setup_.outboxFolder).filePath(outboxFileName);
    try {
        outbox_ = std::make_unique<Outbox>(path);
    } catch (const EFileError& error) {
        // Publication goes on from memory: the broker may well be there.
        outbox_ = std::make_unique<Outbox>(QString());
        outboxProblem_ = QString::fromLocal8Bit(error.what());
    }
    // Started last, because run() uses the outbox at once.
    thread_ = std::thread([this] { run(); });
}

// The flag is set under the mutex so that the thread can't miss the wake-up between testing it and
// going to sleep. Joining comes before the members die, as the thread uses them.
MqttPublisher::~MqttPublisher() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void MqttPublisher::publishLine(const QString& line) {
    bool away = false;
    {
        const std::lock_guard lock(mutex_);
        try {
            // Number and append happen under one lock, so lines from several threads can't share a
            // number or swap places. lineMessage runs with mutex_ held and must not call back into
            // this object.
            outbox_->append(protocolTopic_, setup_.lineMessage(outbox_->nextSequence(), line));
            unsynced_ = true;
        } catch (const EFileError& error) {
            outboxProblem_ = QString::fromLocal8Bit(error.what());
        }
        away = state_ != BrokerState::Reached;
    }
    wake_.notify_all();
    if (away) // the count of waiting messages changed
        notify();
}

void MqttPublisher::publishResults(const QByteArray& document) {
    {
        const std::lock_guard lock(mutex_);
        // Replaces results not yet sent; the version tells sendNext() that there is something new.
        results_ = document;
        ++resultsVersion_;
    }
    wake_.notify_all();
}

QString MqttPublisher::statusText() const {
    const std::lock_guard lock(mutex_);
    QString text = BrokerStatusText(state_, address_.server(), detail_, outbox_->pending().size());
    if (!outboxProblem_.isEmpty())
        text += QStringLiteral("; Warteschlange nicht auf der Festplatte: ") + outboxProblem_;
    return text;
}

bool MqttPublisher::reached() const {
    const std::lock_guard lock(mutex_);
    return state_ == BrokerState::Reached;
}

qint64 MqttPublisher::lastSequence() const {
    const std::lock_guard lock(mutex_);
    // The outbox hands out the numbers, so with nextSequence() at 1 this gives 0: no line yet.
    return outbox_->nextSequence() - 1;
}

// Repeated failures with the same text are not announced again.
void MqttPublisher::report(BrokerState state, const QString& detail) {
    {
        const std::lock_guard lock(mutex_);
        if (state_ == state && detail_ == detail)
            return;
        state_ = state;
        detail_ = detail;
    }
    notify();
}

// Call it without mutex_: the receiver may ask statusText() or reached(), which lock it.
void MqttPublisher::notify() const {
    if (setup_.statusChanged)
        setup_.statusChanged();
}

// mutex_ is held at the top of each pass and released around everything slow, so publishLine()
// never waits for the disk sync or the network here.
void MqttPublisher::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (unsynced_) {
            // Cleared before the sync: a line appended meanwhile sets it again and gets a sync of
            // its own.
            unsynced_ = false;
            lock.unlock();
            try {
                outbox_->sync();
            } catch (const EFileError& error) {
                outboxFailed(QString::fromLocal8Bit(error.what()));
            }
            lock.lock();
            continue;
        }
        if (!handle_) {
            if (retryAfter_ > 0ms) {
                // Only stopping ends this wait early; new lines stay in the outbox until the next
                // attempt.
                wake_.wait_for(lock, retryAfter_, [this] { return stopping_; });
                retryAfter_ = 0ms;
                continue;
            }
            lock.unlock();
            connect();
            lock.lock();
            continue;
        }
        lock.unlock();
        sendNext();
        // sendNext() may have dropped the connection.
        if (handle_) {
            const int result = mosquitto_loop(handle_.get(), loopMilliseconds, 1);
            // Tested before the loop's result, because the callbacks know the cause more exactly,
            // such as a refused login.
            if (failed_)
                dropConnection(failure_);
            else if (result != MOSQ_ERR_SUCCESS)
                dropConnection(
                    FailureOfError(result, errno, address_.tls, acknowledgedConnection_));
            else if (!acknowledgedConnection_ &&
                     std::chrono::steady_clock::now() - connectStarted_ > connectTimeout)
                dropConnection({BrokerState::Away, QStringLiteral("keine Antwort")});
        }
        lock.lock();
    }
    lock.unlock();
    // Tells the broker that this is a proper goodbye. A message still unacknowledged stays in the
    // outbox for the next start.
    if (handle_ && acknowledgedConnection_)
        mosquitto_disconnect(handle_.get());
    handle_.reset();
    // An exception leaving the thread's function would end the program.
    try {
        outbox_->sync();
    } catch (const EFileError&) {
    }
}

void MqttPublisher::connect() {
    // Asked once and kept for later connections; a lookup that found nothing is repeated at the
    // next attempt.
    if (!address_.user.isEmpty() && !password_) {
        auto& secrets = setup_.secrets;
        password_ = secrets
                        ? secrets->password(address_.server(), address_.user)
                        : CreateDesktopSecretStore()->password(address_.server(), address_.user);
    }
    BrokerFailure failure;
    handle_ = NewMosquitto(address_, setup_.caFile, password_, this, failure);
    if (!handle_) {
        report(failure.state, failure.detail);
        // Bad settings don't mend themselves quickly, so this waits the longest time, 5 seconds,
        // at once.
        retryAfter_ = longestRetry;
        return;
    }
    mosquitto_connect_callback_set(handle_.get(), &MqttPublisher::onConnect);
    mosquitto_disconnect_callback_set(handle_.get(), &MqttPublisher::onDisconnect);
    mosquitto_publish_callback_set(handle_.get(), &MqttPublisher::onPublish);
    // Nothing of the previous connection may carry over: a stale failed_ would drop the new one
    // after its first loop.
    acknowledgedConnection_ = false;
    failed_ = false;
    inFlight_ = InFlight::Nothing;
    connectStarted_ = std::chrono::steady_clock::now();
    const int result = mosquitto_connect_async(handle_.get(), address_.host.toUtf8().constData(),
                                               address_.port, keepAliveSeconds);
    if (result != MOSQ_ERR_SUCCESS)
        dropConnection(FailureOfError(result, errno, address_.tls, false));
}

// Destroys the handle, so it must not be called from a callback, where the library is still using
// it; callbacks set failed_ instead and run() calls this. With inFlight_ cleared, the
// unacknowledged message is sent again on the next connection.
void MqttPublisher::dropConnection(const BrokerFailure& failure) {
    handle_.reset();
    acknowledgedConnection_ = false;
    inFlight_ = InFlight::Nothing;
    if (failure.state == BrokerState::LoginRefused)
        password_.reset(); // the operator may have put the right one in meanwhile
    report(failure.state, failure.detail);
    retryAfter_ = retryAfter_ == 0ms
                      ? firstRetry
                      : std::min(retryAfter_ * 2, std::chrono::milliseconds(longestRetry));
}

void MqttPublisher::onConnect(mosquitto*, void* self, int code) {
    auto* publisher = static_cast<MqttPublisher*>(self);
    if (code != 0) {
        publisher->failure_ = FailureOfRefusal(code);
        publisher->failed_ = true;
        return;
    }
    publisher->acknowledgedConnection_ = true;
    publisher->retryAfter_ = std::chrono::milliseconds(0);
    publisher->report(BrokerState::Reached);
}

void MqttPublisher::onDisconnect(mosquitto*, void* self, int code) {
    auto* publisher = static_cast<MqttPublisher*>(self);
    // Keeps the first reason: the disconnect that follows a refused login would otherwise hide it.
    if (publisher->failed_)
        return;
    // A disconnect reported as success was not asked for here, so it counts as a lost connection.
    publisher->failure_ =
        FailureOfError(code == MOSQ_ERR_SUCCESS ? MOSQ_ERR_CONN_LOST : code, 0,
                       publisher->address_.tls, publisher->acknowledgedConnection_);
    publisher->failed_ = true;
}

void MqttPublisher::onPublish(mosquitto*, void* self, int messageId) {
    static_cast<MqttPublisher*>(self)->acknowledged(messageId);
}

// One message on its way at a time: the protocol's lines first, in their order, then
// the newest results.
void MqttPublisher::sendNext() {
    // Waiting for each acknowledgement keeps the lines in order and makes the outbox's first entry
    // the one that is acknowledged.
    if (!acknowledgedConnection_ || inFlight_ != InFlight::Nothing)
        return;
    QByteArray topic;
    QByteArray payload;
    bool retain = false;
    {
        // Copies under the lock and publishes after it, so callers don't wait for the socket.
        const std::lock_guard lock(mutex_);
        if (!outbox_->pending().empty()) {
            topic = outbox_->pending().front().topic;
            payload = outbox_->pending().front().payload;
            inFlight_ = InFlight::Line;
        } else if (resultsVersion_ != resultsAcknowledged_) {
            topic = resultsTopic_;
            payload = results_;
            // Results are retained by the broker for later subscribers; lines are not.
            retain = true;
            inFlight_ = InFlight::Results;
            inFlightVersion_ = resultsVersion_;
        } else {
            return;
        }
    }
    // Quality of service 1: the broker acknowledges the message but may get it twice after a lost
    // connection, which is why lines carry numbers.
    const int result =
        mosquitto_publish(handle_.get(), &inFlightId_, topic.constData(),
                          static_cast<int>(payload.size()), payload.constData(), 1, retain);
    if (result != MOSQ_ERR_SUCCESS)
        dropConnection(FailureOfError(result, errno, address_.tls, true));
}

void MqttPublisher::acknowledged(int messageId) {
    // Ignores an acknowledgement that doesn't belong to the message under way.
    if (inFlight_ == InFlight::Nothing || messageId != inFlightId_)
        return;
    const std::lock_guard lock(mutex_);
    if (inFlight_ == InFlight::Line) {
        try {
            outbox_->acknowledgeFirst();
        } catch (const EFileError& error) {
            outboxProblem_ = QString::fromLocal8Bit(error.what());
        }
    } else {
        // Records the version sent, not the newest: if 3 was sent and 4 arrived meanwhile, 4 still
        // differs from 3 and goes out next.
        resultsAcknowledged_ = inFlightVersion_;
    }
    inFlight_ = InFlight::Nothing;
}

// For failures found on the thread; statusText() then appends the reason.
void MqttPublisher::outboxFailed(const QString& reason) {
    {
        const std::lock_guard lock(mutex_);
        outboxProblem_ = reason;
    }
    notify();
}
