#include "platform/serial/PosixSerialTermios.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr tcflag_t characterSizes[] = {CS5, CS6, CS7, CS8};

cc_t deciseconds(std::uint32_t milliseconds) {
    return static_cast<cc_t>(std::clamp<std::uint32_t>((milliseconds + 99) / 100, 1, 255));
}

} // namespace

int applyLineSettings(const SerialLineSettings& settings, termios& attributes) {
    if (settings.byteSize < 5 || settings.byteSize > 8 ||
        settings.parity > SerialLineSettings::spaceParity ||
        settings.stopBits > SerialLineSettings::twoStopBits)
        return EINVAL;

    // Raw bytes in both directions: no line editing, echo, signals or translation.
    attributes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                                 ICRNL | IXON | IXOFF | IXANY | INPCK);
    attributes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    attributes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);

    // CLOCAL: the port works without carrier detect. HUPCL: the last close drops
    // DTR, so the line follows the settings only while the port is open.
    attributes.c_cflag &=
        ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    attributes.c_cflag |= CREAD | CLOCAL | HUPCL;
    attributes.c_cflag |= characterSizes[settings.byteSize - 5];

    switch (settings.parity) {
    case SerialLineSettings::oddParity:
        attributes.c_cflag |= PARENB | PARODD;
        break;
    case SerialLineSettings::evenParity:
        attributes.c_cflag |= PARENB;
        break;
    case SerialLineSettings::markParity:
        attributes.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case SerialLineSettings::spaceParity:
        attributes.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    if (settings.flags & SerialLineSettings::fParity)
        attributes.c_iflag |= INPCK;

    // With five data bits the UART sends one and a half stop bits for CSTOPB.
    if (settings.stopBits != SerialLineSettings::oneStopBit)
        attributes.c_cflag |= CSTOPB;

    if ((settings.flags & SerialLineSettings::fOutxCtsFlow) ||
        settings.rtsControl() == SerialLineSettings::rtsControlHandshake)
        attributes.c_cflag |= CRTSCTS;
    if (settings.flags & SerialLineSettings::fOutX)
        attributes.c_iflag |= IXON;
    if (settings.flags & SerialLineSettings::fInX)
        attributes.c_iflag |= IXOFF;
    attributes.c_cc[VSTART] = static_cast<cc_t>(settings.xonChar);
    attributes.c_cc[VSTOP] = static_cast<cc_t>(settings.xoffChar);
    return 0;
}

void applyTimeouts(const SerialTimeouts& timeouts, termios& attributes) {
    const bool noReadTotal =
        timeouts.readTotalTimeoutMultiplier == 0 && timeouts.readTotalTimeoutConstant == 0;
    if (timeouts.readIntervalTimeout == SerialTimeouts::readReturnsAtOnce && noReadTotal) {
        attributes.c_cc[VMIN] = 0;
        attributes.c_cc[VTIME] = 0;
    } else if (timeouts.readIntervalTimeout == 0 && noReadTotal) {
        attributes.c_cc[VMIN] = 1;
        attributes.c_cc[VTIME] = 0;
    } else if (timeouts.readIntervalTimeout == SerialTimeouts::readReturnsAtOnce) {
        // Wait up to the total time for the first byte.
        attributes.c_cc[VMIN] = 0;
        attributes.c_cc[VTIME] = deciseconds(timeouts.readTotalTimeoutConstant);
    } else {
        // Wait for the first byte, then at most the interval between bytes.
        attributes.c_cc[VMIN] = 1;
        attributes.c_cc[VTIME] = deciseconds(timeouts.readIntervalTimeout);
    }
}
