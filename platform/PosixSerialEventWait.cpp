#include "platform/PosixSerialEventWait.h"

#include <cerrno>
#include <ctime>
#include <sys/ioctl.h>

namespace {

struct LineMapping {
    int line;                // TIOCM_*
    std::uint32_t statusBit; // ModemLines
    std::uint32_t event;     // SerialEvents
};

constexpr LineMapping lineMappings[] = {
    {TIOCM_CTS, ModemLines::Cts, SerialEvents::Cts},
    {TIOCM_DSR, ModemLines::Dsr, SerialEvents::Dsr},
    {TIOCM_RNG, ModemLines::Ring, SerialEvents::Ring},
    {TIOCM_CD, ModemLines::Rlsd, SerialEvents::Rlsd},
};

// The answers of a driver that has no TIOCMIWAIT.
bool isUnsupported(int error) {
    return error == ENOTTY || error == EINVAL || error == ENOSYS;
}

SerialWaitResult occurred(std::uint32_t events) {
    return {SerialWaitResult::Outcome::Occurred, events, 0};
}
SerialWaitResult cancelled() {
    return {SerialWaitResult::Outcome::Cancelled, 0, 0};
}
SerialWaitResult failed(int error) {
    return {SerialWaitResult::Outcome::Failed, 0, error};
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

int PosixSerialFdModemIo::readLines(int& lines) {
    return ioctl(fd_, TIOCMGET, &lines) == 0 ? 0 : errno;
}

int PosixSerialFdModemIo::waitForLineChange(int lines) {
    return ioctl(fd_, TIOCMIWAIT, lines) == 0 ? 0 : errno;
}

int PosixSerialFdModemIo::sleepOneMillisecond() {
    const timespec oneMillisecond{0, 1'000'000};
    return nanosleep(&oneMillisecond, nullptr) == 0 ? 0 : errno;
}

void PosixSerialEventWait::setEventMask(std::uint32_t mask) {
    mask_ = mask;
    int lines = 0;
    if (io_.readLines(lines) == 0)
        lastStatus_ = modemStatusOfLines(lines);
}

SerialWaitResult PosixSerialEventWait::wait() {
    const std::uint32_t mask = mask_;
    const int lines = linesOfEventMask(mask);
    for (;;) {
        if (canceller_.isCancelled())
            return cancelled();
        int lineBits = 0;
        if (const int error = io_.readLines(lineBits))
            return failed(error);
        const std::uint32_t status = modemStatusOfLines(lineBits);
        const std::uint32_t events =
            lastStatus_ ? eventsOfStatusChange(*lastStatus_, status) & mask : 0;
        lastStatus_ = status;
        if (events)
            return occurred(events);

        // A line that changed and changed back before the status is read again is
        // not reported: the status word would show nothing new to whoever handles
        // it. TIOCMIWAIT counts from the moment it is entered, so a change in the
        // few microseconds between the reading above and that moment shows only
        // with the next one.
        const int error = blockUntilLinesMayHaveChanged(lines);
        if (error == ECANCELED)
            return cancelled();
        if (error)
            return failed(error);
    }
}

int PosixSerialEventWait::blockUntilLinesMayHaveChanged(int lines) {
    if (!polling_) {
        const int error = canceller_.run([&] { return io_.waitForLineChange(lines); });
        if (!isUnsupported(error))
            return error;
        polling_ = true;
    }
    return canceller_.run([&] { return io_.sleepOneMillisecond(); });
}
