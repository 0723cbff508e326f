#pragma once

#include "platform/serial/PosixSerialEventWait.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <mutex>
#include <sys/ioctl.h>
#include <unistd.h>

// Modem lines for the POSIX event wait without hardware. The blocking wait is a
// real blocking system call (a read from an empty pipe), so it is interrupted by
// signals exactly like TIOCMIWAIT; change() sets the lines and wakes it the way
// the driver would.
class FakeSerialModemIo final : public PosixSerialModemIo {
public:
    FakeSerialModemIo() {
        if (pipe(wakeUp_) != 0)
            wakeUp_[0] = wakeUp_[1] = -1;
    }
    ~FakeSerialModemIo() override {
        ::close(wakeUp_[0]);
        ::close(wakeUp_[1]);
    }
    FakeSerialModemIo(const FakeSerialModemIo&) = delete;
    FakeSerialModemIo& operator=(const FakeSerialModemIo&) = delete;

    // Sets the lines, counting the edges of the inputs as the driver does.
    void change(int newLines) {
        setLines(newLines);
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(wakeUp_[1], &byte, 1);
    }

    // Sets the lines without waking a blocked wait: the edge the driver's wait
    // does not see, because it came before the wait was entered.
    void setLines(int newLines) {
        const std::lock_guard lock(countersMutex_);
        const int changed = lines ^ newLines;
        counters_.cts += (changed & TIOCM_CTS) ? 1 : 0;
        counters_.dsr += (changed & TIOCM_DSR) ? 1 : 0;
        counters_.ring += (changed & TIOCM_RNG) ? 1 : 0;
        counters_.dcd += (changed & TIOCM_CD) ? 1 : 0;
        lines = newLines;
    }

    int readLines(int& out) override {
        if (const int error = readError.load())
            return error;
        out = lines;
        return 0;
    }

    int readCounters(ModemLineCounters& out) override {
        if (const int error = readError.load())
            return error;
        if (!supportsCounters)
            return ENOTTY;
        const std::lock_guard lock(countersMutex_);
        out = counters_;
        return 0;
    }

    int waitForLineChange(int) override {
        ++waitCalls;
        if (!supportsWait)
            return ENOTTY;
        char byte = 0;
        return ::read(wakeUp_[0], &byte, 1) == 1 ? 0 : errno;
    }

    int sleepOneMillisecond() override {
        ++sleeps;
        const timespec oneMillisecond{0, 1'000'000};
        return nanosleep(&oneMillisecond, nullptr) == 0 ? 0 : errno;
    }

    std::atomic<int> lines{0};
    std::atomic<bool> supportsCounters{true}; // false: TIOCGICOUNT is refused with ENOTTY
    std::atomic<int> readError{0};            // TIOCMGET fails with this when set
    std::atomic<bool> supportsWait{true};     // false: TIOCMIWAIT is refused with ENOTTY
    std::atomic<int> waitCalls{0};
    std::atomic<int> sleeps{0};

private:
    std::mutex countersMutex_;
    ModemLineCounters counters_;
    int wakeUp_[2];
};
