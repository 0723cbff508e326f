// Starts a program and prints, in milliseconds, how long after its exec the first new
// top-level window was mapped on the X server (its frame's, under a window manager),
// then the program's process id, and leaves the program running.
//   bench_map_watch PROGRAM [ARGS...]
// Watching the root window's children from before the exec catches the map at once,
// where polling for the window would add its own interval to every figure.
#include <X11/Xlib.h>
#include <chrono>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double MillisecondsSince(const std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    constexpr double limitMs = 30000;
    const int connection = ConnectionNumber(display);
    while (MillisecondsSince(start) < limitMs) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) {
                std::printf("%.1f %d\n", MillisecondsSince(start), static_cast<int>(child));
                XCloseDisplay(display);
                return 0;
            }
        }
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "%s ended before it showed a window\n", argv[1]);
            return 1;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(connection, &readable);
        timeval wait{.tv_sec = 0, .tv_usec = 20000};
        select(connection + 1, &readable, nullptr, nullptr, &wait);
    }
    std::fprintf(stderr, "no window of %s within %.0f ms\n", argv[1], limitMs);
    return 1;
}
