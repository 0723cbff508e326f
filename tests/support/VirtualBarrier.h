#pragma once

#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>

namespace virtualbarrier {
struct Line;
}

// A light barrier on a pseudo-terminal, for the real POSIX serial layer: the
// driver side of the preload library in support/virtualbarrier (the test runs
// with it in LD_PRELOAD). It makes the terminal COM<port> through a com<n> link
// in a temporary configuration folder, and drives its DSR input like the
// barrier's switching output, with the kernel's edge counters and waits.
class VirtualBarrier {
public:
    explicit VirtualBarrier(int port);
    ~VirtualBarrier();
    VirtualBarrier(const VirtualBarrier&) = delete;
    VirtualBarrier& operator=(const VirtualBarrier&) = delete;

    // False when the preload library is not active in this process.
    bool isActive() const;

    // An edge of the DSR input, now.
    void setDsr(bool on);
    bool dsr() const;
    // The next TIOCMIWAIT makes a DSR edge the moment it is entered, before it
    // notes the counters: the edge that comes between the read and the wait.
    void edgeAtNextWaitEntry();
    // When the last edge came (steady clock, which is CLOCK_MONOTONIC).
    std::chrono::steady_clock::time_point lastEdge() const;

    // The outputs the program switches.
    bool dtr() const;
    bool rts() const;
    // Sets the outputs as another program left them.
    void setOutputs(bool dtr, bool rts);

    // The adapter is pulled out: every modem call fails with EIO, a wait in
    // progress too, and the device's name is gone. plugIn() brings it back.
    void unplug();
    void plugIn();

    std::uint32_t opens() const;
    std::uint32_t waitsEntered() const;

    int port() const { return port_; }
    QString devicePath() const { return terminalPath_; }
    // The folder the lock files go to for ports made by this driver.
    QString lockFolder() const { return folder_.path() + QStringLiteral("/lock"); }

private:
    void linkPort();

    const int port_;
    QTemporaryDir folder_;
    QByteArray previousConfigHome_;
    bool hadConfigHome_;
    QString linkPath_;
    QString terminalPath_;
    int master_ = -1;
    virtualbarrier::Line* line_ = nullptr;
};
