// The kernel's termios2 carries the rate as a number; its header clashes with the
// C library's <termios.h>, which is why this file stands alone.
#include "platform/serial/PosixSerialSpeed.h"

#include <asm/termbits.h>
#include <cerrno>
#include <sys/ioctl.h>

namespace {

struct NamedRate {
    std::uint32_t bitsPerSecond;
    tcflag_t code;
};

// Rates with a name of their own: set by name, so that tcgetattr() and stty
// report them as usual.
constexpr NamedRate namedRates[] = {
    {50, B50},         {75, B75},         {110, B110},         {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},         {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},       {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400},   {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000},
};

tcflag_t codeOf(std::uint32_t bitsPerSecond) {
    for (const NamedRate& rate : namedRates)
        if (rate.bitsPerSecond == bitsPerSecond)
            return rate.code;
    return BOTHER;
}

} // namespace

int setLineSpeed(int fd, std::uint32_t bitsPerSecond) {
    if (bitsPerSecond == 0)
        return EINVAL;
    termios2 attributes{};
    if (ioctl(fd, TCGETS2, &attributes) != 0)
        return errno;
    const tcflag_t code = codeOf(bitsPerSecond);
    attributes.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    attributes.c_cflag |= code | (code << IBSHIFT);
    attributes.c_ispeed = bitsPerSecond;
    attributes.c_ospeed = bitsPerSecond;
    return ioctl(fd, TCSETS2, &attributes) == 0 ? 0 : errno;
}

int readLineSpeed(int fd, std::uint32_t& bitsPerSecond) {
    termios2 attributes{};
    if (ioctl(fd, TCGETS2, &attributes) != 0)
        return errno;
    bitsPerSecond = attributes.c_ospeed;
    return 0;
}
