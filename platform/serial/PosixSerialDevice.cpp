/*
 * Carries out serial device operations on one open terminal descriptor: termios calls for the line
 * format and timeouts, ioctls for the modem lines, and an event wait that reads the same
 * descriptor through modemIo_. Operations that touch the descriptor return 0 or an error number.
 * setState works in steps and stops at the first failure, so steps already done stay in effect.
 */
#include "platform/serial/PosixSerialDevice.h"

#include "platform/serial/PosixSerialSpeed.h"
#include "platform/serial/PosixSerialTermios.h"

#include <cerrno>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// eventWait_ keeps a reference to modemIo_, so modemIo_ must stay declared before it.
PosixSerialDevice::PosixSerialDevice(int fd, std::unique_ptr<UucpLockFile> lock)
    : lock_(std::move(lock)), fd_(fd), modemIo_(fd), eventWait_(modemIo_) {}

PosixSerialDevice::~PosixSerialDevice() {
    // The exclusive mark belongs to the terminal, not to the descriptor, and can only be cleared
    // while the descriptor is open.
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
}

SerialError PosixSerialDevice::setState(const SerialLineSettings& settings) {
    termios attributes{};
    if (tcgetattr(fd_, &attributes) != 0)
        return errno;
    if (const int error = applyLineSettings(settings, attributes))
        return error;
    if (tcsetattr(fd_, TCSANOW, &attributes) != 0)
        return errno;
    // The speed comes after tcsetattr, because the attributes written there carry speed fields of
    // their own and would replace a speed set earlier.
    if (const int error = setLineSpeed(fd_, settings.baudRate))
        return error;
    return setModemOutputs(settings);
}

// DTR and RTS as the record asks; a DTR handshake, which termios cannot do,
// holds DTR on. RTS under handshake belongs to CRTSCTS.
SerialError PosixSerialDevice::setModemOutputs(const SerialLineSettings& settings) {
    // Each line lands in one mask or in neither: with DTR off and RTS under handshake, drop is
    // TIOCM_DTR and raise stays 0, so a single ioctl is made and RTS is left alone.
    int raise = 0;
    int drop = 0;
    (settings.dtrControl() == SerialLineSettings::dtrControlOff ? drop : raise) |= TIOCM_DTR;
    if (settings.rtsControl() == SerialLineSettings::rtsControlOff)
        drop |= TIOCM_RTS;
    else if (settings.rtsControl() != SerialLineSettings::rtsControlHandshake)
        raise |= TIOCM_RTS;
    if (raise && ioctl(fd_, TIOCMBIS, &raise) != 0)
        return errno;
    if (drop && ioctl(fd_, TIOCMBIC, &drop) != 0)
        return errno;
    return 0;
}

SerialError PosixSerialDevice::getTimeouts(SerialTimeouts& timeouts) {
    termios attributes{};
    // The attributes are read only to report an error from the descriptor; the answer is the copy
    // that setTimeouts kept.
    if (tcgetattr(fd_, &attributes) != 0)
        return errno;
    timeouts = timeouts_;
    return 0;
}

SerialError PosixSerialDevice::setTimeouts(const SerialTimeouts& timeouts) {
    termios attributes{};
    if (tcgetattr(fd_, &attributes) != 0)
        return errno;
    applyTimeouts(timeouts, attributes);
    if (tcsetattr(fd_, TCSANOW, &attributes) != 0)
        return errno;
    // Remembered only after the terminal took the attributes, so getTimeouts never returns refused
    // values.
    timeouts_ = timeouts;
    return 0;
}

// The kernel's queues have a fixed size; what is left to check is that this is
// a terminal at all.
SerialError PosixSerialDevice::setupQueues(std::uint32_t, std::uint32_t) {
    termios attributes{};
    return tcgetattr(fd_, &attributes) == 0 ? 0 : errno;
}

SerialError PosixSerialDevice::setEventMask(std::uint32_t mask) {
    eventWait_.setEventMask(mask);
    return 0;
}

SerialWaitResult PosixSerialDevice::waitForEvents() {
    return eventWait_.wait();
}

SerialWaitMethod PosixSerialDevice::waitMethod() const {
    return eventWait_.method();
}

void PosixSerialDevice::cancelWait() {
    eventWait_.cancel();
}

// No read or write is ever outstanding, so the abort flags have nothing to do.
SerialError PosixSerialDevice::purge(std::uint32_t purgeFlags) {
    const bool input = purgeFlags & PurgeFlags::RxClear;
    const bool output = purgeFlags & PurgeFlags::TxClear;
    if (!input && !output)
        return 0;
    const int queues = input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH;
    return tcflush(fd_, queues) == 0 ? 0 : errno;
}

SerialError PosixSerialDevice::queuedBytes(std::uint32_t& count) {
    int bytes = 0;
    if (ioctl(fd_, FIONREAD, &bytes) != 0)
        return errno;
    count = static_cast<std::uint32_t>(bytes);
    return 0;
}

SerialError PosixSerialDevice::modemStatus(std::uint32_t& status) {
    int lines = 0;
    if (const int error = modemIo_.readLines(lines))
        return error;
    status = modemStatusOfLines(lines);
    return 0;
}
