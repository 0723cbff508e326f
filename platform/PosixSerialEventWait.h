#pragma once

#include "platform/PosixSerialWaitCanceller.h"
#include "platform/SerialPorts.h"

#include <atomic>
#include <cstdint>
#include <optional>

// The modem-line calls of one open device, apart so that the wait can be shown to
// work, fall back and be cancelled without hardware.
class PosixSerialModemIo {
public:
    virtual ~PosixSerialModemIo() = default;
    // TIOCMGET: the TIOCM_* bits of the lines; 0 or an errno.
    virtual int readLines(int& lines) = 0;
    // TIOCMIWAIT: blocks until one of the given TIOCM_* lines changes; 0 or an
    // errno (EINTR when a signal interrupted it).
    virtual int waitForLineChange(int lines) = 0;
    // Sleeps about one millisecond; 0 or an errno (EINTR when interrupted).
    virtual int sleepOneMillisecond() = 0;
};

// The modem-line ioctls on a file descriptor.
class PosixSerialFdModemIo final : public PosixSerialModemIo {
public:
    explicit PosixSerialFdModemIo(int fd) : fd_(fd) {}
    int readLines(int& lines) override;
    int waitForLineChange(int lines) override;
    int sleepOneMillisecond() override;

private:
    int fd_;
};

// Waits for the modem-line events of the event mask (CTS, DSR, ring, carrier
// detect). A change is found by comparing the modem status with the one seen at
// the end of the previous wait, so changes that come while nobody waits are
// reported at once by the next wait. The blocking TIOCMIWAIT only tells when to
// look; drivers that refuse it (cp210x among them) are read every millisecond
// instead, inside the same cancellable wait. Byte and line-status events have no
// blocking wait that combines with TIOCMIWAIT and are not reported.
class PosixSerialEventWait {
public:
    explicit PosixSerialEventWait(PosixSerialModemIo& io) : io_(io) {}

    // Chooses the events and takes the status from which changes count.
    void setEventMask(std::uint32_t mask);
    // On the waiting thread only.
    SerialWaitResult wait();
    // From any thread.
    void cancel() { canceller_.cancel(); }

    bool isPolling() const { return polling_; }

private:
    int blockUntilLinesMayHaveChanged(int lines);

    PosixSerialModemIo& io_;
    PosixSerialWaitCanceller canceller_;
    std::atomic<std::uint32_t> mask_{0};
    std::optional<std::uint32_t> lastStatus_;
    bool polling_ = false;
};

// TIOCM_* line bits to the modem status word and to the events they raise.
std::uint32_t modemStatusOfLines(int lines);
int linesOfEventMask(std::uint32_t eventMask);
std::uint32_t eventsOfStatusChange(std::uint32_t before, std::uint32_t after);
