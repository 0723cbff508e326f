// The POSIX serial ports on a pseudo-terminal reached through a com<n> symlink in
// a temporary configuration folder; no real device is ever opened.
#include "platform/serial/PosixSerialPorts.h"

#include "comms/TComPort.h"
#include "platform/serial/PosixSerialSpeed.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// Without a link the table would give /dev/ttyUSB2 for this port, so the link is what keeps the
// tests off real hardware.
constexpr int ptyPort = 7;
constexpr int missingPort = 9;
// Its link leads to a file that can be opened but is no terminal, unlike missingPort, whose target
// does not exist.
constexpr int regularFilePort = 10;

class PosixSerialPortsTest : public ::testing::Test {
protected:
    // The old value is saved in the initialisers, before the body overwrites the variable.
    PosixSerialPortsTest()
        : hadConfigHome_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
          previousConfigHome_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome_.path()));
        // The links are looked up in a folder named after the running program, without its
        // extension.
        linkFolder_ = configHome_.path() + QLatin1Char('/') +
                      QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        QDir().mkpath(linkFolder_);

        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test program.
        // The slave can be opened only after grantpt and unlockpt.
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        char name[128] = {};
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
            ptsname_r(master_, name, sizeof name) != 0)
            ADD_FAILURE() << "no pseudo-terminal";
        slavePath_ = name;
        // Keeps the terminal alive between opens and shows its state from outside.
        observer_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);

        link(ptyPort, QString::fromLocal8Bit(slavePath_));
        link(missingPort, configHome_.path() + QStringLiteral("/no-such-device"));
        QFile regularFile(configHome_.path() + QStringLiteral("/plain-file"));
        // Opening for writing creates the file; it stays empty.
        regularFile.open(QIODevice::WriteOnly);
        link(regularFilePort, regularFile.fileName());
    }

    ~PosixSerialPortsTest() override {
        ::close(observer_);
        ::close(master_);
        // An unset variable and an empty one are kept apart, so the environment is left as it was
        // found.
        if (hadConfigHome_)
            qputenv("XDG_CONFIG_HOME", previousConfigHome_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    void link(int port, const QString& target) {
        QFile::link(target, linkFolder_ + QStringLiteral("/com") + QString::number(port));
    }

    // Returns void because ASSERT_TRUE leaves the function with a plain return. The file is closed
    // on return, so the content is on disk for the next call. An existing file is replaced.
    static void writeFile(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(content);
    }

    // Asks through the descriptor opened before the claim: the claim stops new opens, not
    // descriptors already held.
    bool isExclusive() const {
        int exclusive = 0;
        ioctl(observer_, TIOCGEXCL, &exclusive);
        return exclusive != 0;
    }

    termios observedAttributes() const {
        termios attributes{};
        tcgetattr(observer_, &attributes);
        return attributes;
    }

    // The errno with which someone else's open of the terminal fails, 0 when it
    // succeeds. Root ignores the exclusive claim, hence the other user.
    int openAsAnotherUser() const {
        // Opens the permissions to everyone, so that a failed open points to the exclusive claim
        // and not to missing rights.
        chmod(slavePath_.constData(), 0666);
        const pid_t child = fork();
        // The child makes system calls only and leaves with _exit, so that no test cleanup or
        // destructor of the parent's objects runs twice.
        if (child == 0) {
            // The group goes first: once the user id is given up, the process may no longer change
            // its group.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(255);
            const int fd = ::open(slavePath_.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            // An exit status has eight bits, enough for the codes expected here, such as EBUSY,
            // which is 16 on Linux.
            _exit(fd < 0 ? errno : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by a signal gives -1, which matches no errno.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Gives null when the open fails; the callers assert on the device before using it.
    std::unique_ptr<SerialDevice> openPty() {
        SerialOpenResult opened = ports_.open(ptyPort);
        EXPECT_EQ(opened.error, 0);
        return std::move(opened.device);
    }

    QTemporaryDir configHome_;
    const bool hadConfigHome_;
    const QByteArray previousConfigHome_;
    QString linkFolder_;
    int master_ = -1;
    int observer_ = -1;
    QByteArray slavePath_;
    // Must stay above ports_, whose initialiser takes its paths from this folder.
    QTemporaryDir systemFolders_;
    // The sysfs folder, the folder of stable names, and the list of folders searched for lock
    // files.
    PosixSerialPorts ports_{{systemFolders_.path() + QStringLiteral("/sys/class/tty"),
                             systemFolders_.path() + QStringLiteral("/dev/serial/by-id"),
                             {systemFolders_.path()}}};
};

// Eight data bits throughout. A stopBits of 0 means one stop bit and 2 means two. The characters
// 17 and 19 are XON and XOFF, found again in VSTART and VSTOP.
SerialLineSettings settingsFor(std::uint32_t baudRate, std::uint32_t flags, std::uint8_t stopBits) {
    SerialLineSettings settings;
    settings.baudRate = baudRate;
    settings.flags = flags;
    settings.byteSize = 8;
    settings.stopBits = stopBits;
    settings.xonChar = 17;
    settings.xoffChar = 19;
    return settings;
}

TEST(PosixSerialPortTable, MapsCom1ToCom16) {
    // The rows take both ends of the three runs and the ports just outside them. Within a run the
    // first port is subtracted: port 12 gives 12 - 5 = 7, hence ttyUSB7.
    const struct {
        int port;
        const char* device;
    } cases[] = {
        {0, ""},
        {1, "/dev/ttyS0"},
        {4, "/dev/ttyS3"},
        {5, "/dev/ttyUSB0"},
        {12, "/dev/ttyUSB7"},
        {13, "/dev/ttyACM0"},
        {16, "/dev/ttyACM3"},
        {17, ""},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(PosixSerialPorts::tableDevice(testCase.port), QLatin1String(testCase.device));
}

TEST_F(PosixSerialPortsTest, LinkInTheUsersConfigFolderOverridesTheTable) {
    EXPECT_EQ(PosixSerialPorts::linkFolder(), linkFolder_);
    // The path is the link itself, not the terminal it leads to.
    EXPECT_EQ(PosixSerialPorts::devicePath(ptyPort), linkFolder_ + QStringLiteral("/com7"));
    // No com8 link exists, so the table answers: 8 - 5 = 3.
    EXPECT_EQ(PosixSerialPorts::devicePath(8), QStringLiteral("/dev/ttyUSB3"));
    EXPECT_TRUE(PosixSerialPorts::devicePath(0).isEmpty());
}

TEST_F(PosixSerialPortsTest, OpenClaimsTheTerminalExclusivelyUntilClosed) {
    std::unique_ptr<SerialDevice> device = openPty();
    ASSERT_TRUE(device);
    EXPECT_TRUE(isExclusive());
    EXPECT_EQ(openAsAnotherUser(), EBUSY);

    device.reset();
    // The observer still holds the terminal open, so there is no last close at which the kernel
    // would drop the claim. It is gone because the device gives it up itself.
    EXPECT_FALSE(isExclusive());
    EXPECT_EQ(openAsAnotherUser(), 0);
}

TEST_F(PosixSerialPortsTest, MissingDeviceFailsWithItsErrno) {
    EXPECT_EQ(ports_.open(missingPort).error, ENOENT);
    // Port 0 has no device path at all and reports the same code as a path that leads nowhere.
    EXPECT_EQ(ports_.open(0).error, ENOENT);
    // The file does open, but it fails as soon as it is treated as a terminal.
    EXPECT_EQ(ports_.open(regularFilePort).error, ENOTTY);
}

TEST_F(PosixSerialPortsTest, ProbeFindsTheTerminalAndLeavesItAsFound) {
    const termios before = observedAttributes();
    EXPECT_TRUE(ports_.probe(ptyPort));
    // A probe must leave no claim behind, or the next program could not open the port.
    EXPECT_FALSE(isExclusive());
    const termios after = observedAttributes();
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);

    EXPECT_FALSE(ports_.probe(missingPort));
    EXPECT_FALSE(ports_.probe(regularFilePort));
}

// What sysfs and /dev/serial/by-id tell about the device, read without opening it.
TEST_F(PosixSerialPortsTest, DescriptionComesFromSysfsAndTheLockFiles) {
    const QString root = systemFolders_.path();
    const QString ttyName = QFileInfo(QString::fromLocal8Bit(slavePath_)).fileName();
    const QString usbDevice = root + QStringLiteral("/sys/devices/usb1/1-1");
    // Built like the real tree: the tty's folder lies below the interface 1-1:1.0, and that below
    // the USB device 1-1. The product and serial files sit two levels above the target of the
    // "device" link.
    QDir().mkpath(usbDevice + QStringLiteral("/1-1:1.0/") + ttyName);
    writeFile(usbDevice + QStringLiteral("/product"), "CP2102 USB to UART\n");
    writeFile(usbDevice + QStringLiteral("/serial"), "0001\n");
    QDir().mkpath(root + QStringLiteral("/sys/class/tty/") + ttyName);
    QFile::link(usbDevice + QStringLiteral("/1-1:1.0/") + ttyName,
                root + QStringLiteral("/sys/class/tty/") + ttyName + QStringLiteral("/device"));
    QDir().mkpath(root + QStringLiteral("/dev/serial/by-id"));
    const QString byId = root + QStringLiteral("/dev/serial/by-id/usb-Silicon_Labs_CP2102-if00");
    QFile::link(QString::fromLocal8Bit(slavePath_), byId);

    SerialPortInfo info = ports_.describe(ptyPort);
    EXPECT_TRUE(info.present);
    EXPECT_FALSE(info.busy);
    EXPECT_EQ(info.devicePath, linkFolder_ + QStringLiteral("/com7"));
    // The newlines that end both files are trimmed, and the serial number follows in brackets.
    EXPECT_EQ(info.description, QStringLiteral("CP2102 USB to UART (0001)"));
    EXPECT_EQ(info.stableName, byId);

    // A lock file holds the owner's process id, right-aligned in ten characters, and a newline.
    // Process 1 is running, so the lock cannot pass for a stale one.
    writeFile(root + QLatin1Char('/') + UucpLocks::lockName(QString::fromLocal8Bit(slavePath_)),
              "         1\n");
    EXPECT_TRUE(ports_.describe(ptyPort).busy);

    info = ports_.describe(missingPort);
    EXPECT_FALSE(info.present);
    EXPECT_FALSE(ports_.describe(regularFilePort).present);
}

// Serial core keeps ttyS0-3 whether or not a UART answers behind them.
TEST_F(PosixSerialPortsTest, LineWithoutUartIsNotPresent) {
    const QString ttyFolder = systemFolders_.path() + QStringLiteral("/sys/class/tty/") +
                              QFileInfo(QString::fromLocal8Bit(slavePath_)).fileName();
    QDir().mkpath(ttyFolder);
    // Type 0 is serial core's mark for a port without a UART. The other tests write no type file
    // and their terminal is still found, so a missing file does not count as absent.
    writeFile(ttyFolder + QStringLiteral("/type"), "0\n");
    EXPECT_FALSE(ports_.probe(ptyPort));
    writeFile(ttyFolder + QStringLiteral("/type"), "4\n");
    EXPECT_TRUE(ports_.probe(ptyPort));
}

TEST_F(PosixSerialPortsTest, PortLockedByAnotherProgramIsRefusedAsBusy) {
    const QString lockFile = systemFolders_.path() + QLatin1Char('/') +
                             UucpLocks::lockName(QString::fromLocal8Bit(slavePath_));
    writeFile(lockFile, "         1\n");
    EXPECT_EQ(ports_.open(ptyPort).error, EBUSY);
    // The refused open must not leave the terminal claimed.
    EXPECT_FALSE(isExclusive());

    // The other program's lock has to go first, because the device puts its own under the same
    // name.
    QFile::remove(lockFile);
    {
        std::unique_ptr<SerialDevice> device = openPty();
        ASSERT_TRUE(device);
        EXPECT_TRUE(QFile::exists(lockFile)) << "our own lock while open";
        // Our own lock counts as busy too: describe does not tell whose it is.
        EXPECT_TRUE(ports_.describe(ptyPort).busy);
    }
    EXPECT_FALSE(QFile::exists(lockFile));
}

// An adapter plugged back in under another number is still the port it was.
TEST_F(PosixSerialPortsTest, AdapterBackUnderAnotherNameIsFoundByItsStableName) {
    QDir().mkpath(systemFolders_.path() + QStringLiteral("/dev/serial/by-id"));
    const QString byId = systemFolders_.path() + QStringLiteral("/dev/serial/by-id/usb-FTDI-if00");
    QFile::link(QString::fromLocal8Bit(slavePath_), byId);
    // Opened once while com7 still leads to the terminal, so that ports_ learns the stable name
    // that belongs to it. Without this there would be nothing to fall back on below.
    openPty().reset();

    // Unplugged: the numbered name and the stable one are gone.
    QFile::remove(byId);
    // The old link is removed first, because QFile::link does not replace an existing one.
    QFile::remove(linkFolder_ + QStringLiteral("/com7"));
    link(ptyPort, systemFolders_.path() + QStringLiteral("/ttyUSB0-gone"));
    EXPECT_FALSE(ports_.describe(ptyPort).present);

    // Back as another terminal.
    const int otherMaster = posix_openpt(O_RDWR | O_NOCTTY);
    char otherName[128] = {};
    ASSERT_TRUE(otherMaster >= 0 && grantpt(otherMaster) == 0 && unlockpt(otherMaster) == 0 &&
                ptsname_r(otherMaster, otherName, sizeof otherName) == 0);
    // The same stable name now leads to a different terminal, as after plugging the adapter in
    // again.
    QFile::link(QString::fromLocal8Bit(otherName), byId);
    const SerialPortInfo info = ports_.describe(ptyPort);
    EXPECT_TRUE(info.present);
    // com7 still leads nowhere, so the stable name takes its place as the path.
    EXPECT_EQ(info.devicePath, byId);
    SerialOpenResult reopened = ports_.open(ptyPort);
    EXPECT_TRUE(reopened.device);
    // Closed while the other terminal still has its master.
    reopened.device.reset();
    ::close(otherMaster);
}

TEST_F(PosixSerialPortsTest, LineSettingsReadBackAndTheMissingModemLinesAreAnError) {
    // A pseudo-terminal keeps rate, stop bits and handshake, but forces eight data
    // bits without parity, and it has no DTR to switch.
    const struct {
        const char* name;
        SerialLineSettings settings;
        tcflag_t cflags; // of CSTOPB | CRTSCTS
        tcflag_t iflags; // of IXON | IXOFF
    } cases[] = {
        {"no handshake", settingsFor(9600, 0x11, 0), 0, 0},
        {"RTS/CTS, two stop bits", settingsFor(9600, 0x2015, 2), CSTOPB | CRTSCTS, 0},
        {"XON/XOFF", settingsFor(9600, 0x311, 0), 0, IXON | IXOFF},
    };
    std::unique_ptr<SerialDevice> device = openPty();
    ASSERT_TRUE(device);
    for (const auto& testCase : cases) {
        // Switching DTR fails with ENOTTY, yet the line settings are in force by then. That is why
        // the attributes are checked after a call that returned an error.
        EXPECT_EQ(device->setState(testCase.settings), ENOTTY) << testCase.name;
        const termios attributes = observedAttributes();
        EXPECT_EQ(cfgetospeed(&attributes), speed_t(B9600)) << testCase.name;
        EXPECT_EQ(attributes.c_cflag & (CSTOPB | CRTSCTS), testCase.cflags) << testCase.name;
        // CLOCAL makes the terminal ignore the carrier line and CREAD turns the receiver on; both
        // are needed whatever the handshake.
        EXPECT_EQ(attributes.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
        EXPECT_EQ(attributes.c_iflag & (IXON | IXOFF), testCase.iflags) << testCase.name;
        // No line editing, no echo and no signal characters: the bytes pass as they come.
        EXPECT_EQ(attributes.c_lflag & (ICANON | ECHO | ISIG), 0u) << testCase.name;
        EXPECT_EQ(attributes.c_cc[VSTART], 17);
        EXPECT_EQ(attributes.c_cc[VSTOP], 19);
    }
}

TEST_F(PosixSerialPortsTest, AnyBitRateIsProgrammed) {
    std::unique_ptr<SerialDevice> device = openPty();
    ASSERT_TRUE(device);
    // Linux has a termios constant for 57600 but none for the other three. They are therefore read
    // back as plain numbers with readLineSpeed, not with cfgetospeed.
    for (const std::uint32_t rate : {28800u, 14400u, 57600u, 256000u}) {
        EXPECT_EQ(device->setState(settingsFor(rate, 0x11, 0)), ENOTTY);
        std::uint32_t programmed = 0;
        EXPECT_EQ(readLineSpeed(observer_, programmed), 0);
        EXPECT_EQ(programmed, rate);
    }
    // EINVAL and not ENOTTY: a rate of 0 is refused as a bad setting, before the missing DTR can
    // matter. In termios a zero rate would mean hanging up.
    EXPECT_EQ(device->setState(settingsFor(0, 0x11, 0)), EINVAL);
}

TEST_F(PosixSerialPortsTest, TimeoutsReadBack) {
    std::unique_ptr<SerialDevice> device = openPty();
    ASSERT_TRUE(device);
    // The values follow the Windows timeouts, where an interval of 0xFFFFFFFF with two zeros makes
    // a read return at once with what has arrived.
    const SerialTimeouts timeouts{0xFFFFFFFF, 0, 0, 1000, 1500};
    ASSERT_EQ(device->setTimeouts(timeouts), 0);
    SerialTimeouts readBack;
    ASSERT_EQ(device->getTimeouts(readBack), 0);
    // The device must keep these itself, since termios has no place for values such as 1000 and
    // 1500.
    EXPECT_EQ(readBack, timeouts);
    const termios attributes = observedAttributes();
    // With VMIN and VTIME both 0, a read of the terminal returns without waiting.
    EXPECT_EQ(attributes.c_cc[VMIN], 0);
    EXPECT_EQ(attributes.c_cc[VTIME], 0);
    EXPECT_EQ(device->setupQueues(64, 64), 0);
}

TEST_F(PosixSerialPortsTest, QueuedBytesAreCountedAndPurged) {
    std::unique_ptr<SerialDevice> device = openPty();
    ASSERT_TRUE(device);
    // Raw input: a line-editing terminal would hold the bytes back until a newline.
    EXPECT_EQ(device->setState(settingsFor(9600, 0x11, 0)), ENOTTY);
    // What is written to the master arrives as input on the slave, which the device has open.
    ASSERT_EQ(::write(master_, "abc", 3), 3);
    std::uint32_t queued = 0;
    // The terminal layer moves the bytes over on its own thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Ends early if the count fails; otherwise it goes on until the three bytes are in or five
    // seconds have passed.
    while (device->queuedBytes(queued) == 0 && queued < 3 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(queued, 3u);
    EXPECT_EQ(device->purge(PurgeFlags::RxAbort | PurgeFlags::RxClear), 0);
    EXPECT_EQ(device->queuedBytes(queued), 0);
    EXPECT_EQ(queued, 0u);
}

TEST_F(PosixSerialPortsTest, ModemLineCallsReportTheirFailureOnAPty) {
    std::unique_ptr<SerialDevice> device = openPty();
    ASSERT_TRUE(device);
    std::uint32_t status = 0;
    EXPECT_EQ(device->modemStatus(status), ENOTTY);
    // Choosing the events succeeds even though the lines cannot be read. The failure shows in the
    // wait, which returns it instead of blocking.
    EXPECT_EQ(device->setEventMask(SerialEvents::Dsr), 0);
    const SerialWaitResult result = device->waitForEvents();
    EXPECT_EQ(result.outcome, SerialWaitResult::Outcome::Failed);
    EXPECT_EQ(result.error, ENOTTY);
}

TEST_F(PosixSerialPortsTest, ComponentOnAPtyFailsToSetDtrAndStaysClosed) {
    TComPort port(ports_);
    port.setPort(ptyPort);
    try {
        port.Open();
        ADD_FAILURE() << "a pty has no DTR to switch on";
    } catch (const EComState& error) {
        // 25 is ENOTTY on Linux: the message carries the code that setState returned.
        EXPECT_STREQ(error.what(), "Unable to set com state: 25");
    }
    EXPECT_FALSE(port.Connected());
    // A failed Open has to undo its first half: the terminal was already open and claimed when
    // setting the state failed.
    EXPECT_FALSE(isExclusive());

    port.setPort(missingPort);
    // A different exception from the one above: here the device could not be opened at all, so no
    // state was ever set.
    EXPECT_THROW(port.Open(), EComHandle);
}

} // namespace
