#pragma once

#include "platform/SerialPorts.h"
#include "platform/serial/UucpLock.h"

#include <QString>
#include <map>

// Where the system tells about its serial devices; tests point it elsewhere.
struct PosixSerialSystemFolders {
    QString sysfsTty = QStringLiteral("/sys/class/tty");
    QString serialById = QStringLiteral("/dev/serial/by-id");
    QStringList lockFolders = UucpLocks::systemFolders();
};

// Serial devices through termios and the modem-line ioctls.
//
// COMn is the device of a fixed table (COM1-COM4 /dev/ttyS0-3, COM5-COM12
// /dev/ttyUSB0-7, COM13-COM16 /dev/ttyACM0-3) unless the user's configuration
// folder of the program, ${XDG_CONFIG_HOME:-~/.config}/<executable name>/, holds a
// symlink com<n>: then it is wherever that link points, for any n from 1 up.
// Once a USB adapter has been opened as COMn, COMn stays that adapter, found by
// its /dev/serial/by-id name, should it come back under another number.
//
// Finding and describing ports reads the file system and sysfs and opens
// nothing: opening a terminal raises DTR and RTS, and closing it drops them,
// which resets many boards. A port is busy while another program holds its UUCP
// lock file; opening takes that lock and the terminal's exclusive mode.
class PosixSerialPorts final : public SerialPorts {
public:
    explicit PosixSerialPorts(PosixSerialSystemFolders folders = {});

    SerialOpenResult open(int port) override;
    bool probe(int port) override;
    SerialPortInfo describe(int port) override;

    // Where COM<port> is looked for by the table or the link; empty when the port
    // has no device.
    static QString devicePath(int port);
    static QString tableDevice(int port);
    static QString linkFolder();

private:
    // The device COM<port> stands for now: the adapter it was last opened on,
    // wherever it is, else its table or link device.
    QString currentDevice(int port) const;
    QString stableNameOf(const QString& devicePath) const;
    bool hasPortBehind(const QString& devicePath) const;
    QString descriptionOf(const QString& devicePath) const;

    PosixSerialSystemFolders folders_;
    UucpLocks locks_;
    std::map<int, QString> openedAdapters_; // port number to /dev/serial/by-id name
};
