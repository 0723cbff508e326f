/*
 * Turns changes of the four modem inputs into a queue of results, one for each step between two
 * looks at the lines. wait() hands out queued results first; with none left it takes a look,
 * compares it with the previous one through statusesBetween and queues what that yields, and it
 * blocks only if nothing was found. Blocking uses TIOCMIWAIT until the driver refuses it, then
 * sleeps of one millisecond. The comparison uses edge counters where the driver has them and line
 * states otherwise. setEventMask should come first, since its look is the baseline for later
 * changes.
 */
#include "platform/serial/PosixSerialEventWait.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <linux/serial.h>
#include <sys/ioctl.h>

namespace {

struct LineMapping {
    int line;                // TIOCM_*
    std::uint32_t statusBit; // ModemLines
    std::uint32_t event;     // SerialEvents
    std::uint32_t ModemLineCounters::*counter;
};

// Every conversion here walks this table, so status bits, events and counters of a line cannot
// drift apart. The counters themselves are filled in PosixSerialFdModemIo::readCounters.
constexpr LineMapping lineMappings[] = {
    {TIOCM_CTS, ModemLines::Cts, SerialEvents::Cts, &ModemLineCounters::cts},
    {TIOCM_DSR, ModemLines::Dsr, SerialEvents::Dsr, &ModemLineCounters::dsr},
    {TIOCM_RNG, ModemLines::Ring, SerialEvents::Ring, &ModemLineCounters::ring},
    {TIOCM_CD, ModemLines::Rlsd, SerialEvents::Rlsd, &ModemLineCounters::dcd},
};

// Edges of one line reported at most between two looks: the last ones count.
constexpr std::uint32_t maxEdgesPerLook = 4;

// The answers of a driver that lacks a modem-line call.
bool isUnsupported(int error) {
    return error == ENOTTY || error == EINVAL || error == ENOSYS;
}

SerialWaitResult cancelled() {
    return {SerialWaitResult::Outcome::Cancelled, 0, 0, 0};
}
SerialWaitResult failed(int error) {
    return {SerialWaitResult::Outcome::Failed, 0, error, 0};
}

// Edges of one line between two looks, consistent with whether its state changed.
std::uint32_t edgesOfLine(const LineMapping& mapping, std::uint32_t before, std::uint32_t after,
                          const std::optional<ModemLineCounters>& countersBefore,
                          const std::optional<ModemLineCounters>& countersAfter) {
    const std::uint32_t changed = ((before ^ after) & mapping.statusBit) ? 1 : 0;
    // Without counters on both sides a pulse that came and went cannot be seen, and a line has at
    // most one edge.
    if (!countersBefore || !countersAfter)
        return changed;
    // Unsigned subtraction stays right when a counter wraps: from 0xFFFFFFFF to 1 gives 2. If the
    // count is 2 but the state differs, the step below makes it 3.
    std::uint32_t edges = (*countersAfter).*mapping.counter - (*countersBefore).*mapping.counter;
    // The state is what a handler reads; an odd count must mean a change.
    if ((edges & 1) != changed)
        ++edges;
    // The cut keeps the count odd or even, as the state demands: 9 becomes 3 and 10 becomes 4.
    if (edges > maxEdgesPerLook)
        edges = maxEdgesPerLook - ((edges & 1) ? 1 : 0);
    return edges;
}

} // namespace

std::uint32_t modemStatusOfLines(int lines) {
    std::uint32_t status = 0;
    for (const LineMapping& mapping : lineMappings)
        if (lines & mapping.line)
            status |= mapping.statusBit;
    return status;
}

int linesOfEventMask(std::uint32_t eventMask) {
    int lines = 0;
    for (const LineMapping& mapping : lineMappings)
        if (eventMask & mapping.event)
            lines |= mapping.line;
    return lines;
}

std::uint32_t eventsOfStatusChange(std::uint32_t before, std::uint32_t after) {
    std::uint32_t events = 0;
    for (const LineMapping& mapping : lineMappings)
        if ((before ^ after) & mapping.statusBit)
            events |= mapping.event;
    return events;
}

std::vector<std::uint32_t> statusesBetween(std::uint32_t before, std::uint32_t after,
                                           const std::optional<ModemLineCounters>& countersBefore,
                                           const std::optional<ModemLineCounters>& countersAfter,
                                           std::uint32_t eventMask) {
    std::uint32_t edges[std::size(lineMappings)] = {};
    std::uint32_t steps = 0;
    for (std::size_t i = 0; i < std::size(lineMappings); ++i) {
        // A line outside the mask keeps zero edges, so every status word shows it in its final
        // state.
        if (eventMask & lineMappings[i].event)
            edges[i] = edgesOfLine(lineMappings[i], before, after, countersBefore, countersAfter);
        steps = std::max(steps, edges[i]);
    }
    // `ago` edges before the end, a line with fewer edges of its own stood where
    // it began; every edge flips it.
    std::vector<std::uint32_t> statuses;
    // Example: CTS has 3 edges, DSR has 1, and both end on. The words are CTS on with DSR off,
    // then both off, then both on: the edges are lined up at the end, and DSR flips only in the
    // last step.
    for (std::uint32_t ago = steps; ago-- > 0;) {
        std::uint32_t status = after;
        for (std::size_t i = 0; i < std::size(lineMappings); ++i)
            if (std::min(ago, edges[i]) & 1)
                status ^= lineMappings[i].statusBit;
        statuses.push_back(status);
    }
    return statuses;
}

int PosixSerialFdModemIo::readLines(int& lines) {
    return ioctl(fd_, TIOCMGET, &lines) == 0 ? 0 : errno;
}

int PosixSerialFdModemIo::readCounters(ModemLineCounters& counters) {
    serial_icounter_struct kernelCounters{};
    if (ioctl(fd_, TIOCGICOUNT, &kernelCounters) != 0)
        return errno;
    counters.cts = static_cast<std::uint32_t>(kernelCounters.cts);
    counters.dsr = static_cast<std::uint32_t>(kernelCounters.dsr);
    counters.ring = static_cast<std::uint32_t>(kernelCounters.rng);
    counters.dcd = static_cast<std::uint32_t>(kernelCounters.dcd);
    return 0;
}

// TIOCMIWAIT takes the line mask itself as its argument, not a pointer to it.
int PosixSerialFdModemIo::waitForLineChange(int lines) {
    return ioctl(fd_, TIOCMIWAIT, lines) == 0 ? 0 : errno;
}

int PosixSerialFdModemIo::sleepOneMillisecond() {
    const timespec oneMillisecond{0, 1'000'000};
    return nanosleep(&oneMillisecond, nullptr) == 0 ? 0 : errno;
}

void PosixSerialEventWait::setEventMask(std::uint32_t mask) {
    mask_ = mask;
    Look baseline;
    // If the look fails, the earlier baseline, if any, stays in force although the mask has
    // changed; the error is not returned here.
    if (look(baseline) == 0)
        last_ = baseline;
}

SerialWaitResult PosixSerialEventWait::wait() {
    // Read once, so that one call compares, filters and blocks with the same mask even if it is
    // changed meanwhile.
    const std::uint32_t mask = mask_;
    for (;;) {
        // Checked before the queue, so a cancellation goes ahead of edges already found; those
        // stay queued.
        if (canceller_.isCancelled())
            return cancelled();
        if (!edges_.empty()) {
            const SerialWaitResult edge = edges_.front();
            edges_.pop_front();
            return edge;
        }
        Look now;
        if (const int error = look(now))
            return failed(error);
        // Without a baseline this look becomes the first one and reports nothing.
        if (last_) {
            std::uint32_t previous = last_->status;
            for (const std::uint32_t status :
                 statusesBetween(previous, now.status, last_->counters, now.counters, mask)) {
                // The mask is needed again here: the first step starts from the old status word,
                // in which lines outside the mask may also differ.
                const std::uint32_t events = eventsOfStatusChange(previous, status) & mask;
                edges_.push_back({SerialWaitResult::Outcome::Occurred, events, 0, status});
                previous = status;
            }
        }
        last_ = now;
        if (!edges_.empty())
            continue;

        const int error = blockUntilLinesMayHaveChanged(linesOfEventMask(mask));
        if (error == ECANCELED)
            return cancelled();
        // A timeout only ends one bounded wait; like a wake-up, it leads to another look.
        if (error && error != ETIMEDOUT)
            return failed(error);
    }
}

// Counters read before and after the lines, so that the three belong together.
int PosixSerialEventWait::look(Look& result) {
    for (int attempt = 0;; ++attempt) {
        std::optional<ModemLineCounters> before;
        if (const int error = readCounters(before))
            return error;
        int lines = 0;
        if (const int error = io_.readLines(lines))
            return error;
        std::optional<ModemLineCounters> after;
        if (const int error = readCounters(after))
            return error;
        // On a busy line the counters may differ each time, so the third attempt is accepted as it
        // is, and edgesOfLine reconciles count and state. Without counters both are empty and the
        // first attempt is enough.
        if (before == after || attempt == 2) {
            result = {modemStatusOfLines(lines), after};
            return 0;
        }
    }
}

int PosixSerialEventWait::readCounters(std::optional<ModemLineCounters>& counters) {
    if (countersMissing_)
        return 0;
    ModemLineCounters read;
    const int error = io_.readCounters(read);
    if (error == 0) {
        counters = read;
    } else if (isUnsupported(error)) {
        // Remembered for good, so the call is not repeated at each look; `counters` stays empty
        // and the look still succeeds.
        countersMissing_ = true;
        // Once polling has begun, the reported method stays Polling, whatever the counters do.
        if (!polling_)
            method_ = SerialWaitMethod::ModemEventsWithLineStates;
    } else {
        return error;
    }
    return 0;
}

int PosixSerialEventWait::blockUntilLinesMayHaveChanged(int lines) {
    if (!polling_) {
        // The time limit matters only for this call, which could otherwise sleep through an edge
        // that came just before it. A refusal switches to polling for good and goes on to the
        // sleep below in the same call.
        const int error = canceller_.run([&] { return io_.waitForLineChange(lines); }, waitLimit);
        if (!isUnsupported(error))
            return error;
        polling_ = true;
        method_ = SerialWaitMethod::Polling;
    }
    return canceller_.run([&] { return io_.sleepOneMillisecond(); });
}
