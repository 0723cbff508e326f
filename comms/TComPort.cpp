/*
 * Opens a serial device, applies the line settings and turns what the event thread reports into
 * handler calls. Open() builds device, hand-over and thread in that order, and Close() takes them
 * down in reverse; both notify only once the state has settled. A hand-over reaches customEvent(),
 * which passes it to DispatchEvents(), and its tick and status word stay readable while the
 * handlers run. A lost device comes the same way, but closes the port and starts a timer that
 * looks for it until it can be opened or the search is ended.
 */
#include "comms/TComPort.h"

#include "comms/ComHandOver.h"
#include "comms/TComThread.h"
#include "platform/SerialPorts.h"
#include "platform/TickCounter.h"

#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

namespace {

constexpr std::uint32_t bitRates[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                      19200, 38400, 56000, 57600, 115200, 128000, 256000};

struct EventBit {
    TEvent event;
    std::uint32_t bit;
};

// Pairs each flag with its platform bit, so the values of TEvent need not match the platform's.
constexpr EventBit eventBits[] = {
    {TEvent::evRxChar, SerialEvents::RxChar},   {TEvent::evRxFlag, SerialEvents::RxFlag},
    {TEvent::evTxEmpty, SerialEvents::TxEmpty}, {TEvent::evRing, SerialEvents::Ring},
    {TEvent::evCTS, SerialEvents::Cts},         {TEvent::evDSR, SerialEvents::Dsr},
    {TEvent::evRLSD, SerialEvents::Rlsd},       {TEvent::evError, SerialEvents::Error},
    {TEvent::evBreak, SerialEvents::Break},
};

std::uint32_t eventMaskOf(TEvents events) {
    std::uint32_t mask = 0;
    for (const EventBit& entry : eventBits)
        if (events.testFlag(entry.event))
            mask |= entry.bit;
    return mask;
}

// Created at first use and shared by the ports that are given no tick counter of their own.
const TickCounter& systemTickCounter() {
    static const SystemTickCounter ticks;
    return ticks;
}

std::string withErrorCode(const char* text, SerialError error) {
    return text + std::to_string(error);
}

[[noreturn]] void raiseOpenFailure(SerialError error) {
    throw EComHandle(withErrorCode("Unable to open com port: ", error), error);
}

// Zero means the step succeeded; any other code ends the opening with EComState.
void checkSettingsStep(SerialError error) {
    if (error)
        throw EComState(withErrorCode("Unable to set com state: ", error), error);
}

} // namespace

TComPort::TComPort(SerialPorts& ports, QObject* Owner)
    : TComPort(ports, systemTickCounter(), Owner) {}

TComPort::TComPort(SerialPorts& ports, const TickCounter& ticks, QObject* Owner)
    : QObject(Owner), ports_(ports), ticks_(ticks) {
    returnCheck_.setInterval(returnCheckInterval);
    connect(&returnCheck_, &QTimer::timeout, this, &TComPort::LookForReturnedDevice);
}

// The object is still a complete TComPort here, so hand-overs run while the thread is being
// stopped still reach customEvent() and the handlers.
TComPort::~TComPort() {
    Close();
}

// A value outside the range goes to the nearer bound: 9 becomes 8 and 4 becomes 5.
void TComPort::setDataBits(int value) {
    if (value != FDataBits)
        FDataBits = std::clamp(value, 5, 8);
}

void TComPort::Open() {
    stopLookingForDevice();
    Close();
    // Only a handler run by a Close() further up the stack gets here while the
    // old event thread still uses the old device.
    if (closing_)
        raiseOpenFailure(EBUSY);

    SerialOpenResult opened = ports_.open(FPort);
    if (!opened.device)
        raiseOpenFailure(opened.error);
    // A failing step releases the device with `opened`, so the port can be
    // opened again.
    ApplySettings(*opened.device);

    // Members are set only after the steps that report failure, so a failed opening leaves Handle
    // empty and FConnected false. The device must be in place before the thread, which keeps a
    // reference to it.
    Handle = std::move(opened.device);
    // Each opening gets its own hand-over, so a dispatch still running for an earlier opening
    // keeps checking the old one and not this one.
    HandOver = std::make_shared<ComHandOver>();
    Thread = std::make_unique<TComThread>(*this, *Handle, ticks_, eventMaskOf(FEvents), HandOver);
    // Set before OnOpen, so the handler finds the port connected and may close it again.
    FConnected = true;
    Notify(OnOpen);
}

void TComPort::Close() {
    stopLookingForDevice();
    // Ending the thread can run queued handlers, and one of them may call Close() again; closing_
    // makes that inner call return without touching the members being taken down.
    if (!FConnected || closing_)
        return;
    {
        closing_ = true;
        const auto closed = qScopeGuard([this] { closing_ = false; });
        // The thread goes first because it uses both the hand-over and the device until it has
        // been joined. Handlers run during this step can still read the modem status, as Handle is
        // still set.
        Thread.reset();
        HandOver.reset();
        Handle.reset();
        FConnected = false;
    }
    // Called after closing_ is cleared, so an OnClose handler may open the port again.
    Notify(OnClose);
}

// Takes the device as a parameter because Handle is not yet set when Open() calls it. The first
// step that fails throws and leaves the later ones undone. With the default buffer size, xonLim
// becomes 2048 / 4 = 512.
void TComPort::ApplySettings(SerialDevice& device) const {
    using Settings = SerialLineSettings;
    Settings settings;
    // brUser lies past the end of the table, so it has to be tested before indexing.
    settings.baudRate = FBaudRate == TBaudRate::brUser ? static_cast<std::uint32_t>(FBaudRateUser)
                                                       : bitRates[static_cast<int>(FBaudRate)];
    const std::uint32_t dtrControl = FEnableDTR ? Settings::dtrControlOn : Settings::dtrControlOff;
    const std::uint32_t rtsControl = FFlowControl == TFlowControl::fcRtsCts
                                         ? Settings::rtsControlHandshake
                                         : Settings::rtsControlOff;
    settings.flags = Settings::fBinary | dtrControl << Settings::dtrControlShift |
                     rtsControl << Settings::rtsControlShift;
    if (FFlowControl == TFlowControl::fcRtsCts)
        settings.flags |= Settings::fOutxCtsFlow;
    if (FFlowControl == TFlowControl::fcXonXoff)
        settings.flags |= Settings::fOutX | Settings::fInX;
    // The transmit size, as the record has always been filled.
    settings.xonLim = static_cast<std::uint16_t>(FWriteBufSize / 4);
    settings.xoffLim = 1;
    settings.byteSize = static_cast<std::uint8_t>(FDataBits);
    // The enumerators' positions are the values written, prEven giving 2, for example; reordering
    // TParity or TStopBits would change the line settings.
    settings.parity = static_cast<std::uint8_t>(FParity);
    settings.stopBits = static_cast<std::uint8_t>(FStopBits);
    settings.xonChar = 17;
    settings.xoffChar = 19;
    checkSettingsStep(device.setState(settings));

    SerialTimeouts timeouts;
    checkSettingsStep(device.getTimeouts(timeouts));
    timeouts.readIntervalTimeout = SerialTimeouts::readReturnsAtOnce;
    timeouts.readTotalTimeoutMultiplier = 0;
    timeouts.readTotalTimeoutConstant = 0;
    timeouts.writeTotalTimeoutMultiplier = 1000;
    timeouts.writeTotalTimeoutConstant = 1500;
    checkSettingsStep(device.setTimeouts(timeouts));

    checkSettingsStep(device.setupQueues(static_cast<std::uint32_t>(FReadBufSize),
                                         static_cast<std::uint32_t>(FWriteBufSize)));
}

int TComPort::InQueCount() const {
    std::uint32_t count = 0;
    if (!Handle || Handle->queuedBytes(count) != 0)
        return 0;
    return static_cast<int>(count);
}

std::uint32_t TComPort::ModemStatus() const {
    std::uint32_t status = 0;
    if (!Handle || Handle->modemStatus(status) != 0)
        return 0;
    return status;
}

std::optional<SerialWaitMethod> TComPort::WaitMethod() const {
    if (!Handle)
        return std::nullopt;
    return Handle->waitMethod();
}

std::uint32_t TComPort::EventTick() const {
    return currentEvent_ ? currentEvent_->tick : ticks_.now();
}

std::uint32_t TComPort::EventModemStatus() const {
    return currentEvent_ ? currentEvent_->status : ModemStatus();
}

// The order matters: WaitForDevice() does nothing while the port is connected, and Close() would
// end a search already begun. OnDeviceLost comes last, after the search has been started.
void TComPort::DeviceLost() {
    Close();
    WaitForDevice();
    Notify(OnDeviceLost);
}

void TComPort::WaitForDevice() {
    if (FConnected)
        return;
    missing_ = true;
    returnCheck_.start();
}

void TComPort::stopLookingForDevice() {
    missing_ = false;
    returnCheck_.stop();
}

// Looking opens nothing; only a device that is there and free is opened.
void TComPort::LookForReturnedDevice() {
    if (!missing_)
        return;
    const SerialPortInfo info = ports_.describe(FPort);
    // A device that is absent or in use is left alone until the next timer tick.
    if (!info.present || info.busy)
        return;
    try {
        Open();
    } catch (const KronaltError&) {
        // Open() ended the search before trying, so a failure has to start it again; the next look
        // comes a full interval later.
        WaitForDevice();
        return;
    }
    Notify(OnDeviceBack);
}

// A posted event can arrive after Close() has dropped the hand-over; it then finds none and is
// ignored.
void TComPort::customEvent(QEvent*) {
    // The copy keeps the hand-over alive should a handler close the port.
    if (const std::shared_ptr<ComHandOver> handOver = HandOver)
        handOver->runPending([&](const ComLineEvent& event) { DispatchEvents(event, *handOver); });
}

void TComPort::DispatchEvents(const ComLineEvent& event, const ComHandOver& handOver) {
    // A loss carries no line events, so it skips the dispatch table. currentEvent_ is not set for
    // it, so outside any other hand-over EventTick() gives the present time in OnDeviceLost.
    if (event.lostWith) {
        DeviceLost();
        return;
    }
    // Restored on every way out, also when a handler reopens the port or throws.
    const std::optional<ComLineEvent> outer = std::exchange(currentEvent_, event);
    const auto restore = qScopeGuard([&] { currentEvent_ = outer; });
    const std::uint32_t EventMask = event.events;
    struct Dispatcher {
        std::uint32_t bit;
        void (TComPort::*dispatch)();
    };
    // The order of this table is the order of the calls, whatever the bit values: a hand-over with
    // both Cts and Dsr runs OnCTS before OnDSR.
    static constexpr Dispatcher dispatchOrder[] = {
        {SerialEvents::RxChar, &TComPort::DoRxChar}, {SerialEvents::TxEmpty, &TComPort::DoTxEmpty},
        {SerialEvents::Break, &TComPort::DoBreak},   {SerialEvents::Ring, &TComPort::DoRing},
        {SerialEvents::Cts, &TComPort::DoCTS},       {SerialEvents::Dsr, &TComPort::DoDSR},
        {SerialEvents::RxFlag, &TComPort::DoRxFlag}, {SerialEvents::Rlsd, &TComPort::DoRLSD},
        {SerialEvents::Error, &TComPort::DoError},
    };
    for (const Dispatcher& dispatcher : dispatchOrder) {
        if (!(EventMask & dispatcher.bit))
            continue;
        // Asked before each handler, since the one before may have closed or reopened the port.
        if (handOver.isClosed())
            return;
        (this->*dispatcher.dispatch)();
    }
}

// Called through a copy, so that a handler may assign a new one.
void TComPort::Notify(const TNotifyEvent& handler) {
    if (const TNotifyEvent call = handler)
        call(this);
}

void TComPort::DoRxChar() {
    // The count is read when the handler is called, so it can include bytes that came after the
    // event.
    if (const TRxCharEvent call = OnRxChar)
        call(this, InQueCount());
}

void TComPort::DoTxEmpty() {
    Notify(OnTxEmpty);
}
void TComPort::DoBreak() {
    Notify(OnBreak);
}
void TComPort::DoRing() {
    Notify(OnRing);
}
void TComPort::DoCTS() {
    Notify(OnCTS);
}
void TComPort::DoDSR() {
    Notify(OnDSR);
}
void TComPort::DoRLSD() {
    Notify(OnRLSD);
}
void TComPort::DoRxFlag() {
    Notify(OnRxFlag);
}
void TComPort::DoError() {
    Notify(OnError);
}
