#pragma once

#include "platform/PosixSerialEventWait.h"

#include <atomic>
#include <cerrno>
#include <ctime>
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

    void change(int newLines) {
        lines = newLines;
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(wakeUp_[1], &byte, 1);
    }

    int readLines(int& out) override {
        if (const int error = readError.load())
            return error;
        out = lines;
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
    std::atomic<int> readError{0};        // TIOCMGET fails with this when set
    std::atomic<bool> supportsWait{true}; // false: TIOCMIWAIT is refused with ENOTTY
    std::atomic<int> waitCalls{0};
    std::atomic<int> sleeps{0};

private:
    int wakeUp_[2];
};
