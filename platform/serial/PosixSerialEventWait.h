#pragma once

#include "platform/SerialPorts.h"
#include "platform/serial/PosixSerialWaitCanceller.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

// The kernel's edge counters of the four modem inputs (TIOCGICOUNT).
struct ModemLineCounters {
    std::uint32_t cts = 0;
    std::uint32_t dsr = 0;
    std::uint32_t ring = 0;
    std::uint32_t dcd = 0;

    bool operator==(const ModemLineCounters&) const = default;
};

// The modem-line calls of one open device, apart so that the wait can be shown to
// work, fall back and be cancelled without hardware.
class PosixSerialModemIo {
public:
    virtual ~PosixSerialModemIo() = default;
    // TIOCMGET: the TIOCM_* bits of the lines; 0 or an errno.
    virtual int readLines(int& lines) = 0;
    // TIOCGICOUNT: the edges counted so far; 0 or an errno (ENOTTY or EINVAL from
    // a driver that does not count).
    virtual int readCounters(ModemLineCounters& counters) = 0;
    // TIOCMIWAIT: blocks until one of the given TIOCM_* lines changes after the
    // call was entered; 0 or an errno (EINTR when a signal interrupted it).
    virtual int waitForLineChange(int lines) = 0;
    // Sleeps about one millisecond; 0 or an errno (EINTR when interrupted).
    virtual int sleepOneMillisecond() = 0;
};

// The modem-line ioctls on a file descriptor.
class PosixSerialFdModemIo final : public PosixSerialModemIo {
public:
    explicit PosixSerialFdModemIo(int fd) : fd_(fd) {}
    int readLines(int& lines) override;
    int readCounters(ModemLineCounters& counters) override;
    int waitForLineChange(int lines) override;
    int sleepOneMillisecond() override;

private:
    int fd_;
};

// Waits for the modem-line events of the event mask (CTS, DSR, ring, carrier
// detect) and reports every edge, each with the status word it left.
//
// The kernel's TIOCMIWAIT notes the edge counters when it is entered and returns
// at the next edge after that, so an edge between our last look and that moment
// would not wake it. Each wait is therefore bounded (waitLimit), and at every
// wake-up the lines are looked at again: the edge counters, kept from one look to
// the next, show every edge, a pulse that came and went included; where the
// driver has no counters the line states are compared. Drivers that refuse
// TIOCMIWAIT (cp210x among them) are read every millisecond instead, inside the
// same cancellable wait. Byte and line-status events have no blocking wait that
// combines with TIOCMIWAIT and are not reported.
class PosixSerialEventWait {
public:
    static constexpr std::chrono::milliseconds waitLimit{20};

    explicit PosixSerialEventWait(PosixSerialModemIo& io) : io_(io) {}

    // Chooses the events and takes the look from which changes count.
    void setEventMask(std::uint32_t mask);
    // On the waiting thread only.
    SerialWaitResult wait();
    // From any thread.
    void cancel() { canceller_.cancel(); }

    SerialWaitMethod method() const { return method_; }

private:
    struct Look {
        std::uint32_t status = 0;
        std::optional<ModemLineCounters> counters;
    };

    int look(Look& result);
    int readCounters(std::optional<ModemLineCounters>& counters);
    int blockUntilLinesMayHaveChanged(int lines);

    PosixSerialModemIo& io_;
    PosixSerialWaitCanceller canceller_;
    std::atomic<std::uint32_t> mask_{0};
    std::optional<Look> last_;
    // Edges found by the last look and not yet reported, oldest first.
    std::deque<SerialWaitResult> edges_;
    bool countersMissing_ = false;
    bool polling_ = false;
    std::atomic<SerialWaitMethod> method_{SerialWaitMethod::ModemEventsWithCounters};
};

// TIOCM_* line bits to the modem status word and to the events they raise.
std::uint32_t modemStatusOfLines(int lines);
int linesOfEventMask(std::uint32_t eventMask);
std::uint32_t eventsOfStatusChange(std::uint32_t before, std::uint32_t after);

// The status words the lines of the mask went through from `before` to `after`,
// one per edge, oldest first, the last being `after`; empty when nothing of the
// mask changed. With counters, a line that changed and changed back counts two
// edges; without, only the difference of the states counts. Long runs of edges
// are cut to their last few, keeping whether the line ended where it began.
std::vector<std::uint32_t> statusesBetween(std::uint32_t before, std::uint32_t after,
                                           const std::optional<ModemLineCounters>& countersBefore,
                                           const std::optional<ModemLineCounters>& countersAfter,
                                           std::uint32_t eventMask);
