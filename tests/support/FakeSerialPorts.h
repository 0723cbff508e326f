#pragma once

#include "platform/SerialPorts.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FakeSerialPorts;

// The steps of the device layer a test can make fail. WaitResult makes a wait
// that found events complete with failure instead.
enum class SerialCall {
    Open,
    SetState,
    GetTimeouts,
    SetTimeouts,
    SetupQueues,
    SetEventMask,
    Wait,
    WaitResult,
    Purge,
    QueuedBytes,
    ModemStatus,
};

// The scripted hardware behind one port number; it outlives the opens of the
// port. Everything here may be called from any thread.
class FakeSerialLine {
public:
    // Sets the modem status word; each line that changes raises its event (DSR
    // 0x20 raises SerialEvents::Dsr, ...) for the next wait, if the event mask of
    // the open port has it.
    void setModemStatus(std::uint32_t status);
    // An edge of the DSR input.
    void setDsr(bool on);
    // Raises events for the next wait, such as SerialEvents::RxChar.
    void raiseEvents(std::uint32_t events);
    void setQueuedBytes(std::uint32_t count);
    // The adapter is pulled out: a wait on the open port fails with EIO, and the
    // port is neither present nor can it be opened until plugIn().
    void unplug();
    void plugIn();

    bool isOpen() const;
    // Blocks, without processing events, until a wait has taken the events raised
    // so far and returned them. False after the timeout.
    bool waitUntilEventsTaken(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The settings and time-outs of the last successful steps, kept after close.
    std::optional<SerialLineSettings> appliedSettings() const;
    std::optional<SerialTimeouts> appliedTimeouts() const;

    // Made by FakeSerialPorts::addPort().
    FakeSerialLine(FakeSerialPorts& ports, bool characterDevice)
        : ports_(ports), characterDevice_(characterDevice) {}

private:
    friend class FakeSerialPorts;
    friend class FakeSerialDevice;
    void raiseLocked(std::uint32_t events);

    FakeSerialPorts& ports_;
    const bool characterDevice_;
    bool open_ = false;
    bool plugged_ = true;
    std::uint32_t eventMask_ = 0;
    std::uint32_t pendingEvents_ = 0;
    std::uint32_t modemStatus_ = 0;
    std::uint32_t queuedBytes_ = 0;
    bool waiting_ = false;    // the event thread is inside a wait
    bool waitsEnded_ = false; // a wait was cancelled or failed: no more will come
    std::optional<SerialLineSettings> settings_;
    std::optional<SerialTimeouts> timeouts_;
};

// Serial ports for tests: a scripted line per port number, failures of any step
// and a log of every device call in the order made ("open COM3", "setState",
// "getTimeouts", "setTimeouts", "setupQueues 64 64", "setEventMask 0x0010", "wait",
// "cancelWait", "purge 0x000a", "queuedBytes", "modemStatus", "close",
// "probe COM3"). An open fails with ENOENT for a port not added and EBUSY for one
// already open; a probe finds added character devices that are not open.
class FakeSerialPorts final : public SerialPorts {
public:
    FakeSerialPorts() = default;
    FakeSerialPorts(const FakeSerialPorts&) = delete;
    FakeSerialPorts& operator=(const FakeSerialPorts&) = delete;

    // Makes COM<port> present; the same line again when called twice.
    FakeSerialLine& addPort(int port, bool characterDevice = true);
    FakeSerialLine& line(int port);

    // The next `times` calls of the step (all later ones when negative) fail with
    // errorCode; errorCode 0 lets them succeed again.
    void fail(SerialCall call, int errorCode, int times = -1);

    std::vector<std::string> calls() const;
    // The log without the calls that depend on the event thread's timing ("wait",
    // "cancelWait").
    std::vector<std::string> callsWithoutWaits() const;
    void clearCalls();

    // Processes the GUI thread's events until every line event raised so far has
    // been handed over and its handlers have returned, i.e. each open port's event
    // thread waits again with nothing pending (or has stopped waiting). False when
    // that takes longer than the timeout.
    bool processLineEvents(std::chrono::milliseconds timeout = std::chrono::seconds(5));

    SerialOpenResult open(int port) override;
    bool probe(int port) override;
    // Present for every added character device that is plugged in; busy while open.
    SerialPortInfo describe(int port) override;

private:
    friend class FakeSerialLine;
    friend class FakeSerialDevice;

    struct Failure {
        int errorCode = 0;
        int remaining = 0; // negative: for ever
    };

    // With mutex_ held.
    SerialError failureOf(SerialCall call);
    void log(std::string entry);
    bool isQuiet() const;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<int, std::unique_ptr<FakeSerialLine>> lines_;
    std::map<SerialCall, Failure> failures_;
    std::vector<std::string> calls_;
};
