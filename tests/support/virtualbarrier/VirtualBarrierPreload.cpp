// Preloaded into the program under test (LD_PRELOAD): answers the modem-line
// calls on the virtual barrier's pseudo-terminal with the kernel's semantics and
// passes everything else on unchanged.
#include "VirtualBarrierLine.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>

namespace {

using namespace virtualbarrier;

using IoctlFunction = int (*)(int, unsigned long, void*);
using OpenFunction = int (*)(const char*, int, ...);

// RTLD_NEXT finds the definition after this library in the search order, so the wrappers below
// reach the real function instead of calling themselves.
template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The line named by the environment, mapped once per file. A driver of a later
// test may name another file; old mappings stay, since a thread may still use them.
Line* attachedLine() {
    static std::mutex mutex;
    static std::string path;
    static Line* line = nullptr;
    const char* wanted = std::getenv(environmentVariable);
    if (wanted == nullptr || *wanted == '\0')
        return nullptr;
    const std::lock_guard lock(mutex);
    if (path != wanted) {
        // Remembered even when the mapping fails below, so a file that was refused is not tried
        // again until the name changes.
        path = wanted;
        line = nullptr;
        // The real open is needed here: the wrapper would come back through countOpen() and
        // barrierBehind() to this function and lock the held mutex again.
        const int fd = next<OpenFunction>("open")(wanted, O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            void* mapped = mmap(nullptr, sizeof(Line), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            close(fd);
            if (mapped != MAP_FAILED && static_cast<Line*>(mapped)->magic == magic)
                line = static_cast<Line*>(mapped);
        }
    }
    return line;
}

// Gives the line when `fd` is the barrier's terminal, compared by device number, so that any path
// or link it was opened through counts. For every other descriptor it is null.
Line* barrierBehind(int fd) {
    Line* line = attachedLine();
    struct stat status {};
    if (line == nullptr || fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode) ||
        status.st_rdev != line->device)
        return nullptr;
    return line;
}

int fail(int error) {
    errno = error;
    return -1;
}

// TIOCMIWAIT as serial core and usb-serial do it: note the counters on entry,
// return at the first edge of a chosen line after that, EIO once the device is
// gone, EINTR on a signal.
int waitForLineChange(Line& line, int chosen) {
    // Counted before the counters are noted, so a test that sees the count rise knows the wait was
    // entered, not that it already sleeps.
    line.waitsEntered.fetch_add(1);
    // The exchange uses the request up, so one wait gets the edge. As the counters are noted
    // afterwards, this edge does not end the wait.
    if (line.edgeAtWaitEntry.exchange(0))
        toggleInput(line, TIOCM_DSR);
    const std::uint32_t cts = line.cts, dsr = line.dsr, rng = line.rng, dcd = line.dcd;
    for (;;) {
        // Read before the checks: an edge that comes between them and the sleep changes the
        // sequence, and the futex then returns at once instead of missing it.
        const std::uint32_t seen = line.sequence;
        if (line.unplugged)
            return fail(EIO);
        if (((chosen & TIOCM_CTS) && line.cts != cts) ||
            ((chosen & TIOCM_DSR) && line.dsr != dsr) ||
            ((chosen & TIOCM_RNG) && line.rng != rng) || ((chosen & TIOCM_CD) && line.dcd != dcd))
            return 0;
        if (const int error = sleepWhileUnchanged(line, seen))
            return fail(error);
    }
}

// Returns the result of the call, with errno set on -1, or 1 for a request that the real ioctl has
// to handle.
int modemCall(Line& line, unsigned long request, void* argument) {
    if (line.unplugged)
        return fail(EIO);
    switch (request) {
    case TIOCMGET:
        *static_cast<int*>(argument) = line.lines;
        return 0;
    case TIOCMBIS:
        line.lines.fetch_or(*static_cast<int*>(argument) & outputLines);
        return 0;
    case TIOCMBIC:
        line.lines.fetch_and(~(*static_cast<int*>(argument) & outputLines));
        return 0;
    case TIOCMSET: {
        // A program can set DTR and RTS only; the input bits in its argument are dropped and the
        // line's own are kept.
        const int wanted = *static_cast<int*>(argument) & outputLines;
        int lines = line.lines;
        while (!line.lines.compare_exchange_weak(lines, (lines & ~outputLines) | wanted)) {
        }
        return 0;
    }
    case TIOCGICOUNT: {
        serial_icounter_struct counters{};
        counters.cts = static_cast<int>(line.cts.load());
        counters.dsr = static_cast<int>(line.dsr.load());
        counters.rng = static_cast<int>(line.rng.load());
        counters.dcd = static_cast<int>(line.dcd.load());
        std::memcpy(argument, &counters, sizeof counters);
        return 0;
    }
    case TIOCMIWAIT:
        // This request carries its mask in the argument itself, not behind a pointer.
        return waitForLineChange(line, static_cast<int>(reinterpret_cast<long>(argument)));
    default:
        return 1; // not ours
    }
}

bool takesMode(int flags) {
    // O_TMPFILE contains the O_DIRECTORY bit, so the whole pattern is compared; a plain
    // O_DIRECTORY open passes no mode, and none may be read.
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

int countOpen(int fd) {
    if (fd >= 0)
        if (Line* line = barrierBehind(fd))
            line->opens.fetch_add(1);
    return fd;
}

} // namespace

extern "C" {

int ioctl(int fd, unsigned long request, ...) noexcept {
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    static const auto realIoctl = next<IoctlFunction>("ioctl");
    if (Line* line = barrierBehind(fd)) {
        const int result = modemCall(*line, request, argument);
        if (result != 1)
            return result;
    }
    return realIoctl(fd, request, argument);
}

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (takesMode(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    static const auto realOpen = next<OpenFunction>("open");
    return countOpen(realOpen(path, flags, mode));
}

// A separate symbol in glibc, called by programs built for large files; without it their opens
// would not be counted.
int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (takesMode(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    static const auto realOpen = next<OpenFunction>("open64");
    return countOpen(realOpen(path, flags, mode));
}

} // extern "C"
