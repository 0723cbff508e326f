#pragma once

#include "platform/PosixSerialEventWait.h"
#include "platform/SerialPorts.h"

// An open terminal device: termios for the line, ioctls for the modem lines.
class PosixSerialDevice final : public SerialDevice {
public:
    // Takes over a descriptor that already holds the exclusive claim (TIOCEXCL).
    explicit PosixSerialDevice(int fd);
    // Gives up the exclusive claim, then closes the descriptor.
    ~PosixSerialDevice() override;
    PosixSerialDevice(const PosixSerialDevice&) = delete;
    PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

    SerialError setState(const SerialLineSettings& settings) override;
    SerialError getTimeouts(SerialTimeouts& timeouts) override;
    SerialError setTimeouts(const SerialTimeouts& timeouts) override;
    SerialError setupQueues(std::uint32_t receiveSize, std::uint32_t transmitSize) override;
    SerialError setEventMask(std::uint32_t mask) override;
    SerialWaitResult waitForEvents() override;
    void cancelWait() override;
    SerialError purge(std::uint32_t purgeFlags) override;
    SerialError queuedBytes(std::uint32_t& count) override;
    SerialError modemStatus(std::uint32_t& status) override;

private:
    SerialError setModemOutputs(const SerialLineSettings& settings);

    int fd_;
    PosixSerialFdModemIo modemIo_;
    PosixSerialEventWait eventWait_;
    SerialTimeouts timeouts_;
};
