/*
 * Simulates serial ports in memory, with one mutex and one condition variable shared by the ports,
 * their lines and the open devices. A test changes a line, which adds pending events and wakes the
 * device's waitForEvents(); that call takes the events and returns them to the code under test.
 * open() and the device calls are logged and can be made to fail by a plan set with fail().
 * processLineEvents() then runs the Qt event loop until no open line has anything left to deliver.
 */
#include "support/FakeSerialPorts.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

// Pads to at least four digits: 16 becomes "0x0010".
std::string hex4(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", value);
    return text;
}

std::string portName(int port) {
    return "COM" + std::to_string(port);
}

constexpr std::pair<std::uint32_t, std::uint32_t> eventOfModemLine[] = {
    {ModemLines::Cts, SerialEvents::Cts},
    {ModemLines::Dsr, SerialEvents::Dsr},
    {ModemLines::Ring, SerialEvents::Ring},
    {ModemLines::Rlsd, SerialEvents::Rlsd},
};

} // namespace

// One open of a line. All state lives in the line, under the ports' mutex.
class FakeSerialDevice final : public SerialDevice {
public:
    explicit FakeSerialDevice(FakeSerialLine& line) : line_(line), ports_(line.ports_) {}

    // Ends the open but leaves settings, timeouts and modem status in the line, where a test can
    // still look at them after the close.
    ~FakeSerialDevice() override {
        const std::lock_guard lock(ports_.mutex_);
        ports_.log("close");
        line_.open_ = false;
        line_.eventMask_ = 0;
        line_.pendingEvents_ = 0;
        line_.waiting_ = false;
        ports_.changed_.notify_all();
    }

    SerialError setState(const SerialLineSettings& settings) override {
        return step(SerialCall::SetState, "setState", [&] { line_.settings_ = settings; });
    }
    SerialError getTimeouts(SerialTimeouts& timeouts) override {
        return step(SerialCall::GetTimeouts, "getTimeouts",
                    [&] { timeouts = line_.timeouts_.value_or(SerialTimeouts{}); });
    }
    SerialError setTimeouts(const SerialTimeouts& timeouts) override {
        return step(SerialCall::SetTimeouts, "setTimeouts", [&] { line_.timeouts_ = timeouts; });
    }
    SerialError setupQueues(std::uint32_t receiveSize, std::uint32_t transmitSize) override {
        return step(SerialCall::SetupQueues,
                    "setupQueues " + std::to_string(receiveSize) + " " +
                        std::to_string(transmitSize),
                    [] {});
    }
    SerialError setEventMask(std::uint32_t mask) override {
        return step(SerialCall::SetEventMask, "setEventMask " + hex4(mask),
                    [&] { line_.eventMask_ = mask; });
    }

    // Blocks until there is a cancel, an unplugged line or a pending event that the mask lets
    // through. The wait releases the mutex, so the test can change the line meanwhile.
    SerialWaitResult waitForEvents() override {
        std::unique_lock lock(ports_.mutex_);
        ports_.log("wait");
        if (const SerialError error = ports_.failureOf(SerialCall::Wait))
            return endWaits({SerialWaitResult::Outcome::Failed, 0, error});
        // Tells processLineEvents() that the device is back in its wait.
        line_.waiting_ = true;
        ports_.changed_.notify_all();
        ports_.changed_.wait(lock, [this] {
            return cancelled_ || !line_.plugged_ || (line_.pendingEvents_ & line_.eventMask_) != 0;
        });
        line_.waiting_ = false;
        // A cancel goes before an unplugged line and before pending events. The flag is not reset,
        // so a cancel that comes before the wait is entered still ends it.
        if (cancelled_)
            return endWaits({SerialWaitResult::Outcome::Cancelled, 0, 0});
        if (!line_.plugged_)
            return endWaits({SerialWaitResult::Outcome::Failed, 0, EIO});
        const std::uint32_t events = line_.pendingEvents_ & line_.eventMask_;
        // Takes everything at once: DSR switched on and off before the wait wakes gives one result
        // with the Dsr event and the last modem status.
        line_.pendingEvents_ = 0;
        ports_.changed_.notify_all();
        // The events are already used up here. endWaits() is left out, so the line counts as busy
        // until the device waits again.
        if (ports_.failureOf(SerialCall::WaitResult))
            return {SerialWaitResult::Outcome::CompletedWithFailure, 0, 0};
        return {SerialWaitResult::Outcome::Occurred, events, 0, line_.modemStatus_};
    }

    SerialWaitMethod waitMethod() const override {
        return SerialWaitMethod::ModemEventsWithCounters;
    }

    void cancelWait() override {
        const std::lock_guard lock(ports_.mutex_);
        ports_.log("cancelWait");
        cancelled_ = true;
        ports_.changed_.notify_all();
    }

    SerialError purge(std::uint32_t purgeFlags) override {
        return step(SerialCall::Purge, "purge " + hex4(purgeFlags), [&] {
            if (purgeFlags & PurgeFlags::RxClear)
                line_.queuedBytes_ = 0;
        });
    }
    SerialError queuedBytes(std::uint32_t& count) override {
        return step(SerialCall::QueuedBytes, "queuedBytes", [&] { count = line_.queuedBytes_; });
    }
    SerialError modemStatus(std::uint32_t& status) override {
        return step(SerialCall::ModemStatus, "modemStatus", [&] { status = line_.modemStatus_; });
    }

private:
    // Logs before asking for a planned failure, so a refused call also appears in calls(). The
    // effect runs under the mutex and must not lock it again; after a failure it does not run.
    template <typename Effect>
    SerialError step(SerialCall call, const std::string& entry, Effect&& effect) {
        const std::lock_guard lock(ports_.mutex_);
        ports_.log(entry);
        if (const SerialError error = ports_.failureOf(call))
            return error;
        effect();
        return 0;
    }

    // Marks that no further wait is expected, so isQuiet() does not hold out for one; the next
    // successful open() clears the mark. The caller holds the mutex.
    SerialWaitResult endWaits(SerialWaitResult result) {
        line_.waitsEnded_ = true;
        ports_.changed_.notify_all();
        return result;
    }

    FakeSerialLine& line_;
    FakeSerialPorts& ports_;
    bool cancelled_ = false;
};

// Raises an event for each line that differs, whichever way it went: from Dsr to Dsr and Cts
// raises Cts alone. The status is kept even while the port is closed, though no event is.
void FakeSerialLine::setModemStatus(std::uint32_t status) {
    const std::lock_guard lock(ports_.mutex_);
    std::uint32_t events = 0;
    for (const auto& [lineBit, event] : eventOfModemLine)
        if ((modemStatus_ ^ status) & lineBit)
            events |= event;
    modemStatus_ = status;
    raiseLocked(events);
}

void FakeSerialLine::setDsr(bool on) {
    std::uint32_t status = 0;
    {
        // Released before setModemStatus(), which locks the same mutex.
        const std::lock_guard lock(ports_.mutex_);
        status = on ? modemStatus_ | ModemLines::Dsr : modemStatus_ & ~ModemLines::Dsr;
    }
    setModemStatus(status);
}

void FakeSerialLine::raiseEvents(std::uint32_t events) {
    const std::lock_guard lock(ports_.mutex_);
    raiseLocked(events);
}

// Expects the mutex to be held. Events outside the mask are dropped, so widening the mask later
// does not bring them back.
void FakeSerialLine::raiseLocked(std::uint32_t events) {
    if (!open_)
        return;
    pendingEvents_ |= events & eventMask_;
    ports_.changed_.notify_all();
}

void FakeSerialLine::setQueuedBytes(std::uint32_t count) {
    const std::lock_guard lock(ports_.mutex_);
    queuedBytes_ = count;
}

// Wakes a blocked wait, which then fails with EIO. The line stays open until its device is
// destroyed.
void FakeSerialLine::unplug() {
    const std::lock_guard lock(ports_.mutex_);
    plugged_ = false;
    ports_.changed_.notify_all();
}

void FakeSerialLine::plugIn() {
    const std::lock_guard lock(ports_.mutex_);
    plugged_ = true;
}

bool FakeSerialLine::isOpen() const {
    const std::lock_guard lock(ports_.mutex_);
    return open_;
}

// Succeeds only while the device is outside its wait; one that has already entered the next wait
// makes the condition false again.
bool FakeSerialLine::waitUntilEventsTaken(std::chrono::milliseconds timeout) {
    std::unique_lock lock(ports_.mutex_);
    return ports_.changed_.wait_for(
        lock, timeout, [this] { return (pendingEvents_ & eventMask_) == 0 && !waiting_; });
}

std::optional<SerialLineSettings> FakeSerialLine::appliedSettings() const {
    const std::lock_guard lock(ports_.mutex_);
    return settings_;
}

std::optional<SerialTimeouts> FakeSerialLine::appliedTimeouts() const {
    const std::lock_guard lock(ports_.mutex_);
    return timeouts_;
}

// Adding a port again returns the existing line and ignores characterDevice.
FakeSerialLine& FakeSerialPorts::addPort(int port, bool characterDevice) {
    const std::lock_guard lock(mutex_);
    auto& line = lines_[port];
    if (!line)
        line = std::make_unique<FakeSerialLine>(*this, characterDevice);
    return *line;
}

FakeSerialLine& FakeSerialPorts::line(int port) {
    const std::lock_guard lock(mutex_);
    return *lines_.at(port);
}

// Replaces the plan for this call. With times = 2 the next two calls fail and the third succeeds;
// a negative count never runs out, and error code 0 removes the plan.
void FakeSerialPorts::fail(SerialCall call, int errorCode, int times) {
    const std::lock_guard lock(mutex_);
    failures_[call] = Failure{errorCode, errorCode ? times : 0};
}

std::vector<std::string> FakeSerialPorts::calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> FakeSerialPorts::callsWithoutWaits() const {
    std::vector<std::string> result = calls();
    std::erase_if(
        result, [](const std::string& entry) { return entry == "wait" || entry == "cancelWait"; });
    return result;
}

void FakeSerialPorts::clearCalls() {
    const std::lock_guard lock(mutex_);
    calls_.clear();
}

bool FakeSerialPorts::processLineEvents(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Runs without the mutex, because handlers may call back into the ports.
        QCoreApplication::processEvents();
        std::unique_lock lock(mutex_);
        if (isQuiet())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Work queued for the Qt loop does not signal changed_, so the pause is kept to a
        // millisecond before the loop runs again.
        changed_.wait_for(lock, std::chrono::milliseconds(1));
    }
}

// The caller holds the mutex. waiting_ stays true until the woken thread runs, so pending events
// have to be checked as well.
bool FakeSerialPorts::isQuiet() const {
    return std::all_of(lines_.begin(), lines_.end(), [](const auto& entry) {
        const FakeSerialLine& line = *entry.second;
        return !line.open_ || line.waitsEnded_ ||
               (line.waiting_ && (line.pendingEvents_ & line.eventMask_) == 0);
    });
}

SerialOpenResult FakeSerialPorts::open(int port) {
    const std::lock_guard lock(mutex_);
    log("open " + portName(port));
    // A planned failure goes before the state of the port, so it is reported even for a port that
    // does not exist.
    if (const SerialError error = failureOf(SerialCall::Open))
        return {nullptr, error};
    const auto found = lines_.find(port);
    if (found == lines_.end() || !found->second->plugged_)
        return {nullptr, ENOENT};
    FakeSerialLine& line = *found->second;
    if (line.open_)
        return {nullptr, EBUSY};
    line.open_ = true;
    line.waitsEnded_ = false;
    line.pendingEvents_ = 0;
    return {std::make_unique<FakeSerialDevice>(line), 0};
}

bool FakeSerialPorts::probe(int port) {
    const std::lock_guard lock(mutex_);
    log("probe " + portName(port));
    const auto found = lines_.find(port);
    return found != lines_.end() && found->second->characterDevice_ && found->second->plugged_ &&
           !found->second->open_;
}

SerialPortInfo FakeSerialPorts::describe(int port) {
    const std::lock_guard lock(mutex_);
    SerialPortInfo info;
    const auto found = lines_.find(port);
    if (found == lines_.end())
        return info;
    info.devicePath = QStringLiteral("/dev/fake") + QString::number(port);
    // Independent of busy: a line unplugged while open is busy but not present.
    info.present = found->second->characterDevice_ && found->second->plugged_;
    info.busy = found->second->open_;
    return info;
}

// Each call uses up one planned failure, so ask once per simulated operation and with the mutex
// held.
SerialError FakeSerialPorts::failureOf(SerialCall call) {
    const auto found = failures_.find(call);
    if (found == failures_.end() || found->second.remaining == 0)
        return 0;
    if (found->second.remaining > 0)
        --found->second.remaining;
    return found->second.errorCode;
}

void FakeSerialPorts::log(std::string entry) {
    calls_.push_back(std::move(entry));
}
