/*
 * Turns a COM number into a device path and opens, probes or describes what lies behind it. The
 * path is worked out anew at each call, so a changed link counts from the next one. open passes
 * its descriptor on to a PosixSerialDevice, which closes it later, while probe closes its own and
 * describe never opens the device.
 */
#include "platform/PosixSerialPorts.h"

#include "platform/PosixSerialDevice.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct DeviceRange {
    int firstPort;
    int lastPort;
    const char* prefix;
};

constexpr DeviceRange deviceTable[] = {
    {1, 4, "/dev/ttyS"},
    {5, 12, "/dev/ttyUSB"},
    {13, 16, "/dev/ttyACM"},
};

// Without O_NONBLOCK an open can wait for carrier detect for ever on a port
// whose CLOCAL is off; no read or write depends on the flag afterwards.
constexpr int openFlags = O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

int openDevice(int port) {
    const QByteArray path = QFile::encodeName(PosixSerialPorts::devicePath(port));
    if (path.isEmpty()) {
        // Makes a port without a device look to open's caller like a device file that is missing.
        errno = ENOENT;
        return -1;
    }
    return ::open(path.constData(), openFlags);
}

} // namespace

QString PosixSerialPorts::tableDevice(int port) {
    // Port 7 lies in 5 to 12, and 7 - 5 = 2 gives /dev/ttyUSB2; port 17 is in no range and gives
    // an empty string.
    for (const DeviceRange& range : deviceTable)
        if (port >= range.firstPort && port <= range.lastPort)
            return QLatin1String(range.prefix) + QString::number(port - range.firstPort);
    return {};
}

QString PosixSerialPorts::linkFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString PosixSerialPorts::devicePath(int port) {
    if (port < 1)
        return {};
    const QString link = linkFolder() + QStringLiteral("/com") + QString::number(port);
    // True for a dangling link too, so a link to an unplugged device still takes precedence over
    // the table.
    if (QFileInfo(link).isSymLink())
        return link;
    return tableDevice(port);
}

SerialOpenResult PosixSerialPorts::open(int port) {
    const int fd = openDevice(port);
    if (fd < 0)
        return {nullptr, errno};
    const int flags = fcntl(fd, F_GETFL);
    // The claim must be held before the PosixSerialDevice is made, whose constructor expects it.
    if (ioctl(fd, TIOCEXCL) != 0 || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        return {nullptr, error};
    }
    return {std::make_unique<PosixSerialDevice>(fd), 0};
}

// No exclusive claim, no line settings, no modem-line change: the device is
// closed again as it was found.
bool PosixSerialPorts::probe(int port) {
    const int fd = openDevice(port);
    if (fd < 0)
        return false;
    struct stat status {};
    // A link may point to an ordinary file, which opens but is no device.
    const bool isCharacterDevice = fstat(fd, &status) == 0 && S_ISCHR(status.st_mode);
    ::close(fd);
    return isCharacterDevice;
}

SerialPortInfo PosixSerialPorts::describe(int port) {
    SerialPortInfo info;
    info.devicePath = devicePath(port);
    struct stat status {};
    // stat follows links, so the type is the target's.
    info.present = !info.devicePath.isEmpty() &&
                   ::stat(QFile::encodeName(info.devicePath).constData(), &status) == 0 &&
                   S_ISCHR(status.st_mode);
    return info;
}
