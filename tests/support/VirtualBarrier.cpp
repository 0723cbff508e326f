/*
 * Sets up a pseudo-terminal and a file-backed Line shared with the preload library, then publishes
 * the file's path in the environment and links the terminal under a com<n> name. Edges, unplugging
 * and preset outputs go straight into the Line's atomics, and a sleeping wait is woken where it
 * has to notice the change. Outputs and counters are read back from the same mapping. The
 * accessors use line_ without a check, so a test asks isActive() first.
 */
#include "support/VirtualBarrier.h"

#include "platform/serial/PosixSerialPorts.h"
#include "support/virtualbarrier/VirtualBarrierLine.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>

using namespace virtualbarrier;

VirtualBarrier::VirtualBarrier(int port)
    : port_(port), previousConfigHome_(qgetenv("XDG_CONFIG_HOME")),
      hadConfigHome_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder_.path()));
    QDir().mkpath(lockFolder());

    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0 &&
        ptsname_r(master_, name, sizeof name) == 0)
        terminalPath_ = QString::fromLocal8Bit(name);
    struct stat terminal {};
    ::stat(name, &terminal);

    const QByteArray statePath = QFile::encodeName(folder_.path() + QStringLiteral("/line"));
    const int fd = ::open(statePath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0 && ftruncate(fd, sizeof(Line)) == 0) {
        void* mapped = mmap(nullptr, sizeof(Line), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapped != MAP_FAILED)
            line_ = static_cast<Line*>(mapped);
    }
    // The mapping stays valid after its descriptor is closed.
    if (fd >= 0)
        ::close(fd);
    if (line_ != nullptr) {
        line_->device = terminal.st_rdev;
        line_->magic = magic;
    }
    // Published after device and magic are stored: the library checks magic once per path and
    // remembers a refusal.
    qputenv(environmentVariable, statePath);

    QDir().mkpath(PosixSerialPorts::linkFolder());
    linkPath_ = PosixSerialPorts::linkFolder() + QStringLiteral("/com") + QString::number(port);
    linkPort();
}

VirtualBarrier::~VirtualBarrier() {
    qunsetenv(environmentVariable);
    if (line_ != nullptr)
        munmap(line_, sizeof(Line));
    if (master_ >= 0)
        ::close(master_);
    if (hadConfigHome_)
        qputenv("XDG_CONFIG_HOME", previousConfigHome_);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

void VirtualBarrier::linkPort() {
    QFile::link(terminalPath_, linkPath_);
}

bool VirtualBarrier::isActive() const {
    if (line_ == nullptr)
        return false;
    // The library answers TIOCMGET on the terminal; a bare pty refuses it.
    const int fd = ::open(QFile::encodeName(terminalPath_).constData(),
                          O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    int lines = 0;
    const bool answered = fd >= 0 && ioctl(fd, TIOCMGET, &lines) == 0;
    if (fd >= 0)
        ::close(fd);
    // The probing open above was counted by the library too; the count starts again at zero for
    // the test.
    line_->opens = 0;
    return answered;
}

void VirtualBarrier::setDsr(bool on) {
    // toggleInput flips the line whatever its level, so asking for the present level must make no
    // edge.
    if (dsr() != on)
        toggleInput(*line_, TIOCM_DSR);
}

bool VirtualBarrier::dsr() const {
    return (line_->lines & TIOCM_DSR) != 0;
}

void VirtualBarrier::edgeAtNextWaitEntry() {
    line_->edgeAtWaitEntry = 1;
}

std::chrono::steady_clock::time_point VirtualBarrier::lastEdge() const {
    return std::chrono::steady_clock::time_point(
        std::chrono::nanoseconds(line_->lastEdgeNanoseconds));
}

bool VirtualBarrier::dtr() const {
    return (line_->lines & TIOCM_DTR) != 0;
}

bool VirtualBarrier::rts() const {
    return (line_->lines & TIOCM_RTS) != 0;
}

void VirtualBarrier::setOutputs(bool dtr, bool rts) {
    const int outputs = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
    int lines = line_->lines;
    // A failed exchange reloads `lines`, so an input edge arriving meanwhile is kept and only DTR
    // and RTS are replaced.
    while (!line_->lines.compare_exchange_weak(lines, (lines & ~outputLines) | outputs)) {
    }
}

void VirtualBarrier::unplug() {
    QFile::remove(linkPath_);
    QFile::link(folder_.path() + QStringLiteral("/unplugged"), linkPath_);
    // Set before the wake-up: a woken wait checks this flag first and ends with EIO.
    line_->unplugged = 1;
    wakeWaiters(*line_);
}

void VirtualBarrier::plugIn() {
    line_->unplugged = 0;
    QFile::remove(linkPath_);
    linkPort();
}

std::uint32_t VirtualBarrier::opens() const {
    return line_->opens;
}

std::uint32_t VirtualBarrier::waitsEntered() const {
    return line_->waitsEntered;
}
