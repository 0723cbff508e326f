#pragma once

#include "comms/ComHandOver.h"
#include "platform/Errors.h"
#include "platform/SerialPorts.h"

#include <QFlags>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class SerialDevice;
class SerialPorts;
class TComThread;
class TickCounter;

enum class TBaudRate {
    br110,
    br300,
    br600,
    br1200,
    br2400,
    br4800,
    br9600,
    br14400,
    br19200,
    br38400,
    br56000,
    br76500,
    br115200,
    br128000,
    br256000,
    brUser
};
enum class TParity { prNone, prOdd, prEven, prMark, prSpace };
enum class TStopBits { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum class TFlowControl { fcNone, fcRtsCts, fcXonXoff };
enum class TEvent {
    evRxChar = 0x001,
    evTxEmpty = 0x002,
    evRxFlag = 0x004,
    evRing = 0x008,
    evBreak = 0x010,
    evCTS = 0x020,
    evDSR = 0x040,
    evError = 0x080,
    evRLSD = 0x100
};
Q_DECLARE_FLAGS(TEvents, TEvent)
Q_DECLARE_OPERATORS_FOR_FLAGS(TEvents)

inline constexpr TEvents allEvents = TEvent::evRxChar | TEvent::evTxEmpty | TEvent::evRxFlag |
                                     TEvent::evRing | TEvent::evBreak | TEvent::evCTS |
                                     TEvent::evDSR | TEvent::evError | TEvent::evRLSD;

// A failure of the port, with the platform's error code of the call that failed,
// so that a caller can explain it.
class EComError : public KronaltError {
public:
    explicit EComError(const std::string& message, int errorCode = 0)
        : KronaltError(message), errorCode_(errorCode) {}
    int errorCode() const { return errorCode_; }

private:
    int errorCode_;
};

// The device of the port cannot be opened.
class EComHandle : public EComError {
public:
    using EComError::EComError;
};

// The line settings cannot be applied to the opened device.
class EComState : public EComError {
public:
    using EComError::EComError;
};

// Event handlers: called with the component as Sender, and only when assigned.
using TNotifyEvent = std::function<void(QObject* Sender)>;
using TRxCharEvent = std::function<void(QObject* Sender, int InQue)>;

// A serial port that holds DTR on while it is open and reports line events
// through its handlers, on the GUI thread. It moves no data bytes.
//
// Properties take effect at the next Open(). While the port is open, an event
// thread (TComThread) waits for line events and hands each wait's events over
// to the GUI thread, where the handlers run in a fixed order; the event thread
// waits until they have returned. A handler may throw (the exception goes to the
// application's error report through event delivery) and may run a nested event
// loop; it may even close or reopen the port, after which the remaining handlers
// of that hand-over are skipped.
//
// Each hand-over carries the tick counter as the event thread read it the
// moment it saw the events, and the modem status word right after them; the
// handlers read both through EventTick() and EventModemStatus().
//
// A device that goes away while open (a USB adapter unplugged) closes the port,
// with OnClose, then OnDeviceLost. From then on the port is Missing(): about
// once a second it looks, without opening anything, whether the device is back,
// and reopens it when it is (OnOpen, then OnDeviceBack). A port whose device was
// not there to open (an adapter not yet plugged in) is looked for the same way after
// WaitForDevice(). Open() and Close() called from outside end the looking.
//
// Everything here is called on the GUI thread.
class TComPort : public QObject {
    Q_OBJECT

public:
    // How often a missing device is looked for.
    static constexpr std::chrono::milliseconds returnCheckInterval{1000};

    // Event ticks from the system's tick counter.
    explicit TComPort(SerialPorts& ports, QObject* Owner = nullptr);
    TComPort(SerialPorts& ports, const TickCounter& ticks, QObject* Owner = nullptr);
    // Closes the port, with OnClose when it was open: an owner whose handler
    // uses its own members closes the port before they are destroyed.
    ~TComPort() override;

    TBaudRate BaudRate() const { return FBaudRate; }
    void setBaudRate(TBaudRate value) { FBaudRate = value; }
    // The bit rate when BaudRate is brUser.
    std::int32_t BaudRateUser() const { return FBaudRateUser; }
    void setBaudRateUser(std::int32_t value) { FBaudRateUser = value; }
    // The port opened is COM<Port>.
    std::uint8_t Port() const { return FPort; }
    void setPort(std::uint8_t value) { FPort = value; }
    TParity Parity() const { return FParity; }
    void setParity(TParity value) { FParity = value; }
    TStopBits StopBits() const { return FStopBits; }
    void setStopBits(TStopBits value) { FStopBits = value; }
    TFlowControl FlowControl() const { return FFlowControl; }
    void setFlowControl(TFlowControl value) { FFlowControl = value; }
    // Kept within 5 to 8.
    int DataBits() const { return FDataBits; }
    void setDataBits(int value);
    // The events the event thread waits for.
    TEvents Events() const { return FEvents; }
    void setEvents(TEvents value) { FEvents = value; }
    bool EnableDTR() const { return FEnableDTR; }
    void setEnableDTR(bool value) { FEnableDTR = value; }
    std::int32_t WriteBufSize() const { return FWriteBufSize; }
    void setWriteBufSize(std::int32_t value) { FWriteBufSize = value; }
    std::int32_t ReadBufSize() const { return FReadBufSize; }
    void setReadBufSize(std::int32_t value) { FReadBufSize = value; }

    TRxCharEvent OnRxChar;
    TNotifyEvent OnTxEmpty;
    TNotifyEvent OnBreak;
    TNotifyEvent OnRing;
    TNotifyEvent OnCTS;
    TNotifyEvent OnDSR;
    TNotifyEvent OnRLSD;
    TNotifyEvent OnRxFlag;
    TNotifyEvent OnError;
    TNotifyEvent OnOpen;
    TNotifyEvent OnClose;
    // The open device went away; the port is closed and looks for it.
    TNotifyEvent OnDeviceLost;
    // The lost device is back and the port open again.
    TNotifyEvent OnDeviceBack;

    // Closes the port if open (with OnClose), opens COM<Port>, applies the
    // settings and starts the event thread; then OnOpen. Raises EComHandle or
    // EComState and stays closed on failure.
    void Open();
    // Stops the event thread, running the hand-overs it had already queued, and
    // closes the device; then OnClose. Nothing at all when not open.
    void Close();
    bool Connected() const { return FConnected; }
    // The device went away while open, or was not there to open, and is being
    // looked for.
    bool Missing() const { return missing_; }
    // Looks for the device of a closed port about once a second, and opens it when
    // it is there and free (OnOpen, then OnDeviceBack). Nothing when open.
    void WaitForDevice();
    // How the open port's waits find line changes; empty when closed.
    std::optional<SerialWaitMethod> WaitMethod() const;

    // Inside a handler called by a hand-over: the tick counter when the event
    // thread saw the events, and the modem status word right after them.
    // Elsewhere: the tick counter now, and ModemStatus().
    std::uint32_t EventTick() const;
    std::uint32_t EventModemStatus() const;

    // Looks whether the missing device is back and reopens it; run by the
    // port's own timer while Missing().
    void LookForReturnedDevice();

    // Bytes in the receive queue; 0 when not open or unknown.
    int InQueCount() const;
    // The modem status word (0x10 CTS, 0x20 DSR, 0x40 ring, 0x80 RLSD); 0 when
    // not open or unknown.
    std::uint32_t ModemStatus() const;

protected:
    // The only custom event a port receives is a hand-over from its event thread.
    // The event is not looked at: the hand-over itself knows whether anything is
    // to be run, and its lock is what orders the two threads' accesses.
    void customEvent(QEvent* event) override;

    void DoRxChar();
    void DoTxEmpty();
    void DoBreak();
    void DoRing();
    void DoCTS();
    void DoDSR();
    void DoRLSD();
    void DoRxFlag();
    void DoError();

private:
    void ApplySettings(SerialDevice& device) const;
    void DispatchEvents(const ComLineEvent& event, const ComHandOver& handOver);
    void Notify(const TNotifyEvent& handler);
    void DeviceLost();
    void stopLookingForDevice();

    SerialPorts& ports_;
    const TickCounter& ticks_;
    TBaudRate FBaudRate = TBaudRate::br9600;
    std::int32_t FBaudRateUser = 28800;
    std::uint8_t FPort = 1;
    TParity FParity = TParity::prNone;
    TStopBits FStopBits = TStopBits::sbOneStopBit;
    TFlowControl FFlowControl = TFlowControl::fcNone;
    int FDataBits = 8;
    TEvents FEvents = allEvents;
    bool FEnableDTR = true;
    std::int32_t FWriteBufSize = 2048;
    std::int32_t FReadBufSize = 2048;

    std::unique_ptr<SerialDevice> Handle;
    std::shared_ptr<ComHandOver> HandOver;
    std::unique_ptr<TComThread> Thread;
    bool FConnected = false;
    bool closing_ = false;
    bool missing_ = false;
    QTimer returnCheck_;
    // The hand-over whose handlers are running, if any.
    std::optional<ComLineEvent> currentEvent_;
};
