#pragma once

// The state of a virtual light barrier on a pseudo-terminal, in a file mapped by
// the test's driver and by the preload library inside the program under test,
// which may be the same process or another one. A pty has no modem lines; the
// library answers the modem-line calls on it from here, the way a serial driver
// of the kernel answers them from its UART.

#include <atomic>
#include <climits>
#include <cstdint>
#include <ctime>
#include <linux/futex.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace virtualbarrier {

// The file's name in the environment of the program under test.
inline constexpr const char* environmentVariable = "KRONALT_VIRTUAL_BARRIER";
inline constexpr std::uint32_t magic = 0x4B564C42; // "KVLB"

// The inputs a barrier drives and the outputs the program switches.
inline constexpr int inputLines = TIOCM_CTS | TIOCM_DSR | TIOCM_RNG | TIOCM_CD;
inline constexpr int outputLines = TIOCM_DTR | TIOCM_RTS;

struct Line {
    std::atomic<std::uint32_t> magic;
    std::atomic<std::uint64_t> device; // st_rdev of the pty's terminal side
    std::atomic<int> lines;            // TIOCM_* bits
    // The kernel's edge counters of the inputs.
    std::atomic<std::uint32_t> cts, dsr, rng, dcd;
    // Bumped at every input edge and at an unplug; the futex the waits sleep on.
    std::atomic<std::uint32_t> sequence;
    std::atomic<int> unplugged;
    // Set by the test: the next TIOCMIWAIT toggles DSR on entry, before it notes
    // the counters: the edge that comes between the program's read and its wait.
    std::atomic<int> edgeAtWaitEntry;
    std::atomic<std::int64_t> lastEdgeNanoseconds; // CLOCK_MONOTONIC
    std::atomic<std::uint32_t> opens;              // successful opens of the device
    std::atomic<std::uint32_t> waitsEntered;
};

inline std::int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

inline std::atomic<std::uint32_t>* counterOf(Line& line, int input) {
    switch (input) {
    case TIOCM_CTS:
        return &line.cts;
    case TIOCM_DSR:
        return &line.dsr;
    case TIOCM_RNG:
        return &line.rng;
    case TIOCM_CD:
        return &line.dcd;
    default:
        return nullptr;
    }
}

// Shared between processes, so not FUTEX_PRIVATE.
inline void wakeWaiters(Line& line) {
    line.sequence.fetch_add(1);
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&line.sequence), FUTEX_WAKE, INT_MAX,
            nullptr, nullptr, 0);
}

// An edge of one input: the line flips, its counter counts, waiters wake.
inline void toggleInput(Line& line, int input) {
    line.lastEdgeNanoseconds = monotonicNanoseconds();
    line.lines.fetch_xor(input);
    if (std::atomic<std::uint32_t>* counter = counterOf(line, input))
        counter->fetch_add(1);
    wakeWaiters(line);
}

// Sleeps while the sequence is still `seen`; 0, or EINTR when a signal came.
inline int sleepWhileUnchanged(Line& line, std::uint32_t seen) {
    const long result = syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&line.sequence),
                                FUTEX_WAIT, seen, nullptr, nullptr, 0);
    return result == 0 || errno == EAGAIN ? 0 : errno;
}

} // namespace virtualbarrier
