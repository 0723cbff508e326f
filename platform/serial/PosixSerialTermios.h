#pragma once

#include "platform/SerialPorts.h"

#include <termios.h>

// The termios form of the line settings and time-outs. Both change only the
// fields they are about; the bit rate is set apart (PosixSerialSpeed.h), since
// termios has no value for most rates of the settings record.
//
// Fields of the record without a POSIX counterpart (XonLim, XoffLim, the error
// and null character handling, DSR flow control) are not applied. The modem
// outputs DTR and RTS are set through ioctls, not here.
//
// Returns 0, or EINVAL for a data size, parity or stop-bit code out of range.
int applyLineSettings(const SerialLineSettings& settings, termios& attributes);

// Reads through VMIN and VTIME: "return at once with what is queued", "wait for
// data without limit", or a time limit in tenths of a second (at most 25.5 s).
// There are no write time-outs.
void applyTimeouts(const SerialTimeouts& timeouts, termios& attributes);
