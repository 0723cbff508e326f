/*
 * Turns a port number into a device path, describes that device from the file system, and opens
 * it. Describing and opening both start from currentDevice(), which prefers the adapter recorded
 * by an earlier open() over the user's link and the table. open() takes the lock file, then the
 * descriptor, then exclusive mode, and hands descriptor and lock together to the returned device.
 */
#include "platform/serial/PosixSerialPorts.h"

#include "platform/serial/PosixSerialDevice.h"

#include <QCoreApplication>
#include <QDir>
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

// Both ends of a range are inclusive and devices count from 0 within it: port 7 gives 7 - 5 = 2,
// so /dev/ttyUSB2.
constexpr DeviceRange deviceTable[] = {
    {1, 4, "/dev/ttyS"},
    {5, 12, "/dev/ttyUSB"},
    {13, 16, "/dev/ttyACM"},
};

// Without O_NONBLOCK an open can wait for carrier detect for ever on a port
// whose CLOCAL is off; no read or write depends on the flag afterwards.
constexpr int openFlags = O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

bool isCharacterDevice(const QString& path) {
    struct stat status {};
    // stat() follows links, so a link counts by its target, and a dangling one is no device.
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &status) == 0 &&
           S_ISCHR(status.st_mode);
}

QString realPath(const QString& path) {
    // Empty when the path or its target does not exist; stableNameOf() and descriptionOf() rely on
    // that.
    return QFileInfo(path).canonicalFilePath();
}

QString firstLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine(256)).trimmed();
}

} // namespace

// locks_ is built from folders_, not from the moved-from parameter, so folders_ must stay declared
// before locks_.
PosixSerialPorts::PosixSerialPorts(PosixSerialSystemFolders folders)
    : folders_(std::move(folders)), locks_(folders_.lockFolders) {}

QString PosixSerialPorts::tableDevice(int port) {
    for (const DeviceRange& range : deviceTable)
        if (port >= range.firstPort && port <= range.lastPort)
            return QLatin1String(range.prefix) + QString::number(port - range.firstPort);
    return {};
}

QString PosixSerialPorts::linkFolder() {
    // Needs a QCoreApplication, without which the file path is empty. Only the last suffix is
    // dropped: tool.v1.bin gives tool.v1.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString PosixSerialPorts::devicePath(int port) {
    if (port < 1)
        return {};
    const QString link = linkFolder() + QStringLiteral("/com") + QString::number(port);
    // True for a dangling link as well, so a link to an unplugged device still wins and the port
    // does not slip back to the table's device.
    if (QFileInfo(link).isSymLink())
        return link;
    return tableDevice(port);
}

QString PosixSerialPorts::currentDevice(int port) const {
    const auto adapter = openedAdapters_.find(port);
    // While the recorded adapter is unplugged its by-id name leads nowhere, and the port falls
    // back to its link or table device.
    if (adapter != openedAdapters_.end() && isCharacterDevice(adapter->second))
        return adapter->second;
    return devicePath(port);
}

QString PosixSerialPorts::stableNameOf(const QString& devicePath) const {
    const QString device = realPath(devicePath);
    if (device.isEmpty())
        return {};
    const QDir byId(folders_.serialById);
    // QDir lists links to device nodes only with the System filter. Sorting by name keeps the
    // choice the same when several names lead to one device.
    for (const QFileInfo& entry : byId.entryInfoList(QDir::System | QDir::Files, QDir::Name))
        if (realPath(entry.filePath()) == device)
            return entry.filePath();
    return {};
}

// Serial core keeps a tty for each of its lines whether or not a UART answers
// there, and says so in the line's "type" (0: none).
bool PosixSerialPorts::hasPortBehind(const QString& devicePath) const {
    const QString name = QFileInfo(realPath(devicePath)).fileName();
    const QString type = firstLine(folders_.sysfsTty + QLatin1Char('/') + name + "/type");
    // A tty without a type file yields an empty string, which differs from "0", so it counts as
    // present.
    return type != QLatin1String("0");
}

// The USB device above the tty: its product name and serial number.
QString PosixSerialPorts::descriptionOf(const QString& devicePath) const {
    const QString name = QFileInfo(realPath(devicePath)).fileName();
    QString folder = realPath(folders_.sysfsTty + QLatin1Char('/') + name + "/device");
    // Climbs from the tty's device folder: for 1-2/1-2:1.0/ttyUSB0 the product file is in 1-2,
    // reached at depth 2. The limit also ends the loop at the root, whose parent is itself.
    for (int depth = 0; !folder.isEmpty() && depth < 4; ++depth) {
        const QString product = firstLine(folder + QStringLiteral("/product"));
        if (!product.isEmpty()) {
            const QString serial = firstLine(folder + QStringLiteral("/serial"));
            return serial.isEmpty() ? product : product + " (" + serial + ")";
        }
        folder = QFileInfo(folder).path();
    }
    return {};
}

SerialPortInfo PosixSerialPorts::describe(int port) {
    SerialPortInfo info;
    info.devicePath = currentDevice(port);
    info.present = isCharacterDevice(info.devicePath) && hasPortBehind(info.devicePath);
    if (!info.present)
        return info;
    info.description = descriptionOf(info.devicePath);
    info.stableName = stableNameOf(info.devicePath);
    info.busy = locks_.holder(info.devicePath) != 0;
    return info;
}

bool PosixSerialPorts::probe(int port) {
    return describe(port).present;
}

SerialOpenResult PosixSerialPorts::open(int port) {
    const QString path = currentDevice(port);
    if (path.isEmpty())
        return {nullptr, ENOENT};
    // The lock comes before the open, so a port in use elsewhere does not have its modem lines
    // touched. Without an error the lock may still be null, when no folder could take the file;
    // opening then goes on without one.
    UucpLocks::Acquired lock = locks_.acquire(path);
    if (lock.error)
        return {nullptr, lock.error};
    const int fd = ::open(QFile::encodeName(path).constData(), openFlags);
    if (fd < 0)
        return {nullptr, errno};
    const int flags = fcntl(fd, F_GETFL);
    // TIOCEXCL makes later opens by ordinary users fail with EBUSY. Clearing O_NONBLOCK lets reads
    // wait as VMIN and VTIME say.
    if (ioctl(fd, TIOCEXCL) != 0 || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        // Saved first, because close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        return {nullptr, error};
    }
    if (const QString stableName = stableNameOf(path); !stableName.isEmpty())
        openedAdapters_[port] = stableName;
    return {std::make_unique<PosixSerialDevice>(fd, std::move(lock.lock)), 0};
}
