#pragma once

#include "platform/SerialPorts.h"

#include <QString>

// Why a serial port did not open, in the operator's words: the device, the cause
// and what to do about it. The serial layer reports a bare error code; this is
// where such a code gets its meaning on this platform.
struct SerialOpenFailure {
    // A few words for beside the mode lamp, "COM5 belegt".
    QString shortText;
    // The whole explanation, several lines, for a message box or a tooltip.
    QString message;
};

// The step that failed: opening the device, or applying the line settings to it.
enum class SerialOpenStep { Device, LineSettings };

// The group that may use the device, and whether the user is in it.
struct SerialDeviceAccess {
    QString group;
    bool userInGroup = false;
};

SerialOpenFailure explainSerialOpenFailure(int port, const SerialPortInfo& info,
                                           SerialOpenStep step, SerialError error,
                                           const SerialDeviceAccess& access);

// The owning group of the device file, read without opening the device; "dialout",
// the group of serial devices on Debian, when it cannot be read.
SerialDeviceAccess serialDeviceAccess(const QString& devicePath);
