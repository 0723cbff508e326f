#pragma once

#include "platform/SerialPorts.h"
#include "platform/serial/PosixSerialEventWait.h"
#include "platform/serial/UucpLock.h"

#include <memory>

// An open terminal device: termios for the line, ioctls for the modem lines.
class PosixSerialDevice final : public SerialDevice {
public:
    // Takes over a descriptor that already holds the exclusive claim (TIOCEXCL),
    // and the device's lock file, if any.
    PosixSerialDevice(int fd, std::unique_ptr<UucpLockFile> lock);
    // Gives up the exclusive claim, closes the descriptor, then the lock file.
    ~PosixSerialDevice() override;
    PosixSerialDevice(const PosixSerialDevice&) = delete;
    PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

    SerialError setState(const SerialLineSettings& settings) override;
    SerialError getTimeouts(SerialTimeouts& timeouts) override;
    SerialError setTimeouts(const SerialTimeouts& timeouts) override;
    SerialError setupQueues(std::uint32_t receiveSize, std::uint32_t transmitSize) override;
    SerialError setEventMask(std::uint32_t mask) override;
    SerialWaitResult waitForEvents() override;
    SerialWaitMethod waitMethod() const override;
    void cancelWait() override;
    SerialError purge(std::uint32_t purgeFlags) override;
    SerialError queuedBytes(std::uint32_t& count) override;
    SerialError modemStatus(std::uint32_t& status) override;

private:
    SerialError setModemOutputs(const SerialLineSettings& settings);

    std::unique_ptr<UucpLockFile> lock_;
    int fd_;
    PosixSerialFdModemIo modemIo_;
    PosixSerialEventWait eventWait_;
    SerialTimeouts timeouts_;
};
