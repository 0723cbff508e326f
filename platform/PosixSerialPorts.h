#pragma once

#include "platform/SerialPorts.h"

#include <QString>

// Serial devices through termios and the modem-line ioctls.
//
// COMn is the device of a fixed table (COM1-COM4 /dev/ttyS0-3, COM5-COM12
// /dev/ttyUSB0-7, COM13-COM16 /dev/ttyACM0-3) unless the user's configuration
// folder of the program, ${XDG_CONFIG_HOME:-~/.config}/<executable name>/, holds a
// symlink com<n>: then it is wherever that link points, for any n from 1 up.
class PosixSerialPorts final : public SerialPorts {
public:
    SerialOpenResult open(int port) override;
    bool probe(int port) override;
    SerialPortInfo describe(int port) override;

    // Where COM<port> is looked for; empty when the port has no device.
    static QString devicePath(int port);
    static QString tableDevice(int port);
    static QString linkFolder();
};
