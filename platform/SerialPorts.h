#pragma once

#include <QString>
#include <cerrno>
#include <cstdint>
#include <memory>

// The device layer behind the serial port component: the calls it makes on one
// port, shaped after the communications interface the component was designed for,
// so that a Windows implementation maps one to one and the POSIX one stays thin.
//
// Every operation that can fail returns an error code: 0 on success, otherwise the
// platform's own code of the failed call (errno here), which ends up in the
// component's exception texts.
using SerialError = int;

// Line events a wait can report, and the event mask that chooses them.
namespace SerialEvents {
inline constexpr std::uint32_t RxChar = 0x0001;  // a byte was received
inline constexpr std::uint32_t RxFlag = 0x0002;  // the event character was received
inline constexpr std::uint32_t TxEmpty = 0x0004; // the last byte left the transmit queue
inline constexpr std::uint32_t Cts = 0x0008;     // CTS changed
inline constexpr std::uint32_t Dsr = 0x0010;     // DSR changed
inline constexpr std::uint32_t Rlsd = 0x0020;    // carrier detect changed
inline constexpr std::uint32_t Break = 0x0040;   // a break was detected
inline constexpr std::uint32_t Error = 0x0080;   // a line status error occurred
inline constexpr std::uint32_t Ring = 0x0100;    // ring indicator
} // namespace SerialEvents

// Bits of the modem status word.
namespace ModemLines {
inline constexpr std::uint32_t Cts = 0x10;
inline constexpr std::uint32_t Dsr = 0x20;
inline constexpr std::uint32_t Ring = 0x40;
inline constexpr std::uint32_t Rlsd = 0x80;
} // namespace ModemLines

// What a purge does.
namespace PurgeFlags {
inline constexpr std::uint32_t TxAbort = 0x0001;
inline constexpr std::uint32_t RxAbort = 0x0002;
inline constexpr std::uint32_t TxClear = 0x0004;
inline constexpr std::uint32_t RxClear = 0x0008;
} // namespace PurgeFlags

// The line settings of an open port, in the form of the device control record:
// the Boolean and two-bit fields packed into one flag word at their usual places.
struct SerialLineSettings {
    // Bits of `flags`.
    static constexpr std::uint32_t fBinary = 0x0001;
    static constexpr std::uint32_t fParity = 0x0002; // check parity on input
    static constexpr std::uint32_t fOutxCtsFlow = 0x0004;
    static constexpr std::uint32_t fOutxDsrFlow = 0x0008;
    static constexpr int dtrControlShift = 4; // two bits: 0 off, 1 on, 2 handshake
    static constexpr std::uint32_t fDsrSensitivity = 0x0040;
    static constexpr std::uint32_t fTXContinueOnXoff = 0x0080;
    static constexpr std::uint32_t fOutX = 0x0100;
    static constexpr std::uint32_t fInX = 0x0200;
    static constexpr std::uint32_t fErrorChar = 0x0400;
    static constexpr std::uint32_t fNull = 0x0800;
    static constexpr int rtsControlShift = 12; // two bits: 0 off, 1 on, 2 handshake, 3 toggle
    static constexpr std::uint32_t fAbortOnError = 0x4000;

    static constexpr std::uint32_t dtrControlOff = 0;
    static constexpr std::uint32_t dtrControlOn = 1;
    static constexpr std::uint32_t rtsControlOff = 0;
    static constexpr std::uint32_t rtsControlOn = 1;
    static constexpr std::uint32_t rtsControlHandshake = 2;

    // Codes of `parity` and `stopBits`.
    static constexpr std::uint8_t noParity = 0, oddParity = 1, evenParity = 2, markParity = 3,
                                  spaceParity = 4;
    static constexpr std::uint8_t oneStopBit = 0, one5StopBits = 1, twoStopBits = 2;

    std::uint32_t dtrControl() const { return (flags >> dtrControlShift) & 3u; }
    std::uint32_t rtsControl() const { return (flags >> rtsControlShift) & 3u; }

    std::uint32_t baudRate = 0;
    std::uint32_t flags = 0;
    std::uint16_t xonLim = 0;
    std::uint16_t xoffLim = 0;
    std::uint8_t byteSize = 0;
    std::uint8_t parity = noParity;
    std::uint8_t stopBits = oneStopBit;
    char xonChar = 0;
    char xoffChar = 0;
    char errorChar = 0;
    char eofChar = 0;
    char evtChar = 0;

    bool operator==(const SerialLineSettings&) const = default;
};

// Read and write time-outs in milliseconds. A read interval of `readReturnsAtOnce`
// with both read totals 0 makes a read return at once with what is queued.
struct SerialTimeouts {
    static constexpr std::uint32_t readReturnsAtOnce = 0xFFFFFFFF;

    std::uint32_t readIntervalTimeout = 0;
    std::uint32_t readTotalTimeoutMultiplier = 0;
    std::uint32_t readTotalTimeoutConstant = 0;
    std::uint32_t writeTotalTimeoutMultiplier = 0;
    std::uint32_t writeTotalTimeoutConstant = 0;

    bool operator==(const SerialTimeouts&) const = default;
};

// What ends a wait on the modem lines of a device, and how missed edges are found.
enum class SerialWaitMethod {
    // The driver's own line-change wait (TIOCMIWAIT), bounded in time, with its
    // edge counters compared at every wake-up: no edge is lost.
    ModemEventsWithCounters,
    // The driver's line-change wait, bounded in time, with the line states
    // compared: an edge that comes just before the wait is entered shows at the
    // next wake-up; a pulse shorter than that bound can go unseen.
    ModemEventsWithLineStates,
    // No line-change wait in the driver (cp210x): the lines are read every
    // millisecond.
    Polling,
};

// The device is gone (a USB adapter unplugged, the port hung up): nothing on it
// will work again; it has to be closed and opened anew.
inline bool isDeviceGone(SerialError error) {
    return error == EIO || error == ENXIO || error == ENODEV;
}

// How a wait for line events ended.
struct SerialWaitResult {
    enum class Outcome {
        Occurred,             // `events` holds the events that occurred
        CompletedWithFailure, // the wait ended but its result is unusable; wait again
        Cancelled,            // cancelWait() was called
        Failed,               // the device cannot be waited on; `error` says why
    };

    Outcome outcome = Outcome::Failed;
    std::uint32_t events = 0;
    SerialError error = 0;
    // With Occurred: the modem status word as it was right after the events,
    // which need not be the lines' state by the time anyone looks at it.
    std::uint32_t status = 0;
};

// One open serial device. Destroying it closes the device and releases its
// exclusive claim, so that the port can be opened again.
class SerialDevice {
public:
    virtual ~SerialDevice() = default;

    [[nodiscard]] virtual SerialError setState(const SerialLineSettings& settings) = 0;
    [[nodiscard]] virtual SerialError getTimeouts(SerialTimeouts& timeouts) = 0;
    [[nodiscard]] virtual SerialError setTimeouts(const SerialTimeouts& timeouts) = 0;
    [[nodiscard]] virtual SerialError setupQueues(std::uint32_t receiveSize,
                                                  std::uint32_t transmitSize) = 0;
    // The SerialEvents that end a wait. Events of the mask that occur between two
    // waits are kept and end the next wait at once.
    [[nodiscard]] virtual SerialError setEventMask(std::uint32_t mask) = 0;

    // Blocks the calling thread, without polling where the device allows it, until
    // an event of the mask occurs or cancelWait() is called. Each edge of a modem
    // line is reported by a wait of its own, with the status word it left, even
    // when several came between two waits.
    virtual SerialWaitResult waitForEvents() = 0;
    // How the waits find line changes on this device; known for sure once the
    // first wait has blocked.
    virtual SerialWaitMethod waitMethod() const = 0;
    // Ends a wait in progress within a few milliseconds, and every later wait at
    // once. Safe to call from any thread.
    virtual void cancelWait() = 0;

    [[nodiscard]] virtual SerialError purge(std::uint32_t purgeFlags) = 0;
    // Bytes waiting in the receive queue.
    [[nodiscard]] virtual SerialError queuedBytes(std::uint32_t& count) = 0;
    // The modem status word (ModemLines bits).
    [[nodiscard]] virtual SerialError modemStatus(std::uint32_t& status) = 0;
};

// What the port list shows of one port number, found without opening the device.
struct SerialPortInfo {
    QString devicePath;  // "/dev/ttyUSB0"; empty when the number has no device
    QString description; // what the device is, "CP2102 USB to UART (0001)"; may be empty
    bool present = false;
    bool busy = false; // held by another program
    // The same adapter's name that does not change with the order of plugging,
    // "/dev/serial/by-id/usb-Silicon_Labs_CP2102_..."; empty when there is none.
    QString stableName;
};

struct SerialOpenResult {
    std::unique_ptr<SerialDevice> device; // empty on failure
    SerialError error = 0;
};

// The serial devices behind the port numbers COM1, COM2, ...
class SerialPorts {
public:
    virtual ~SerialPorts() = default;

    // Opens COM<port> for reading and writing, exclusively, only if it exists.
    virtual SerialOpenResult open(int port) = 0;

    // Whether COM<port> is present: a character device with a port behind it.
    // Opens nothing, so it leaves the device exactly as it was found.
    virtual bool probe(int port) = 0;

    // The device behind COM<port> and what it is. Opens nothing.
    virtual SerialPortInfo describe(int port) = 0;
};
