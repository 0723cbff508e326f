// The serial port component against the fake device: properties, the open and
// close sequences, their failures and the settings record they program.
#include "comms/TComPort.h"

#include "support/FakeSerialPorts.h"

#include <cerrno>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Opens and closes a TComPort on fake ports and compares two logs: the device calls kept by serial
// and the notifications written by OnOpen and OnClose. Open() programs the line in a fixed
// sequence and starts the event thread; Close() purges and closes the device and then reports it.
// The tests set the properties first, since it is Open() that carries them to the device. A device
// that cannot be opened raises EComHandle, a failing settings step EComState.
class TComPortTest : public ::testing::Test {
protected:
    TComPortTest() {
        serial.addPort(1);
        // The suffix records the state seen inside the handler: OnOpen runs when the port already
        // counts as connected, OnClose when it no longer does.
        port.OnOpen = [this](QObject* sender) {
            EXPECT_EQ(sender, &port);
            notifications.push_back(port.Connected() ? "open (connected)" : "open");
        };
        port.OnClose = [this](QObject*) {
            notifications.push_back(port.Connected() ? "close (connected)" : "close");
        };
    }

    FakeSerialPorts serial;
    std::vector<std::string> notifications; // outlives the port, whose destruction closes it
    TComPort port{serial};
};

TEST_F(TComPortTest, StartsWithTheDesignDefaults) {
    EXPECT_EQ(port.BaudRate(), TBaudRate::br9600);
    // Takes effect only with TBaudRate::brUser; the default br9600 ignores it.
    EXPECT_EQ(port.BaudRateUser(), 28800);
    EXPECT_EQ(port.Port(), 1);
    EXPECT_EQ(port.Parity(), TParity::prNone);
    EXPECT_EQ(port.StopBits(), TStopBits::sbOneStopBit);
    EXPECT_EQ(port.FlowControl(), TFlowControl::fcNone);
    EXPECT_EQ(port.DataBits(), 8);
    EXPECT_EQ(port.Events(), allEvents);
    EXPECT_TRUE(port.EnableDTR());
    EXPECT_EQ(port.WriteBufSize(), 2048);
    EXPECT_EQ(port.ReadBufSize(), 2048);
    EXPECT_FALSE(port.Connected());
}

TEST_F(TComPortTest, DataBitsAreKeptWithinFiveToEight) {
    const struct {
        int value;
        int expected;
    } cases[] = {{9, 8}, {255, 8}, {4, 5}, {0, 5}, {-3, 5}, {5, 5}, {6, 6}, {7, 7}, {8, 8}};
    for (const auto& testCase : cases) {
        // Starting from 7 exposes a setter that merely ignores a bad value: 9 must give 8 and -3
        // must give 5, neither may leave 7.
        port.setDataBits(7);
        port.setDataBits(testCase.value);
        EXPECT_EQ(port.DataBits(), testCase.expected) << "set to " << testCase.value;
    }
}

TEST_F(TComPortTest, OpenProgramsTheLineStartsTheThreadAndReportsOpen) {
    port.Open();
    EXPECT_TRUE(port.Connected());
    EXPECT_THAT(notifications, ElementsAre("open (connected)"));
    EXPECT_TRUE(serial.line(1).isOpen());
    port.Close();
    EXPECT_FALSE(port.Connected());
    EXPECT_FALSE(serial.line(1).isOpen());
    EXPECT_THAT(notifications, ElementsAre("open (connected)", "close"));
    // The waits are left out because the event thread issues them at its own pace, which would
    // make the list vary from run to run.
    EXPECT_THAT(serial.callsWithoutWaits(),
                ElementsAre("open COM1", "setState", "getTimeouts", "setTimeouts",
                            "setupQueues 2048 2048", "setEventMask 0x01ff", "purge 0x000a",
                            "close"));
}

TEST_F(TComPortTest, OpenOnAnOpenPortClosesItFirst) {
    port.Open();
    // Changes the property alone: the open line is still COM1, so the calls below first purge and
    // close it and then open COM2.
    port.setPort(2);
    serial.addPort(2);
    serial.clearCalls();
    port.Open();
    EXPECT_THAT(notifications, ElementsAre("open (connected)", "close", "open (connected)"));
    EXPECT_THAT(serial.callsWithoutWaits(),
                ElementsAre("purge 0x000a", "close", "open COM2", "setState", "getTimeouts",
                            "setTimeouts", "setupQueues 2048 2048", "setEventMask 0x01ff"));
    EXPECT_FALSE(serial.line(1).isOpen());
    EXPECT_TRUE(serial.line(2).isOpen());
}

TEST_F(TComPortTest, ClosedOrNeverOpenedPortMakesNoDeviceCall) {
    port.Close();
    EXPECT_EQ(port.InQueCount(), 0);
    EXPECT_EQ(port.ModemStatus(), 0u);
    {
        TComPort neverOpened(serial);
        neverOpened.OnClose = [this](QObject*) { notifications.push_back("close"); };
    }
    EXPECT_THAT(serial.calls(), IsEmpty());
    EXPECT_THAT(notifications, IsEmpty());
}

TEST_F(TComPortTest, DestructionClosesAnOpenPortWithOnClose) {
    {
        TComPort owned(serial);
        owned.OnClose = [this](QObject*) { notifications.push_back("close"); };
        owned.Open();
    }
    EXPECT_THAT(notifications, ElementsAre("close"));
    EXPECT_FALSE(serial.line(1).isOpen());
}

TEST_F(TComPortTest, DeviceThatCannotBeOpenedRaisesEComHandleWithTheCode) {
    // COM0 and COM7 are not present and fail with ENOENT, 2, where 0 means no injected error; COM1
    // exists and fails with the injected 13.
    const struct {
        std::uint8_t portNumber;
        int injectedError;
        const char* message;
    } cases[] = {
        {0, 0, "Unable to open com port: 2"},
        {7, 0, "Unable to open com port: 2"},
        {1, 13, "Unable to open com port: 13"},
    };
    for (const auto& testCase : cases) {
        port.setPort(testCase.portNumber);
        serial.fail(SerialCall::Open, testCase.injectedError);
        try {
            port.Open();
            ADD_FAILURE() << "no exception for COM" << int(testCase.portNumber);
        } catch (const EComHandle& error) {
            EXPECT_STREQ(error.what(), testCase.message);
            EXPECT_EQ(error.errorCode(), testCase.injectedError ? testCase.injectedError : ENOENT);
        }
        EXPECT_FALSE(port.Connected());
    }
    EXPECT_THAT(notifications, IsEmpty());
    // A failed open leaves nothing to close, so no close call follows.
    EXPECT_THAT(serial.calls(), ElementsAre("open COM0", "open COM7", "open COM1"));
}

TEST_F(TComPortTest, FailingSettingsStepRaisesEComStateAndLeavesThePortReopenable) {
    // The device is already open when these steps run, so each failure has to close it again
    // before the exception leaves Open().
    const SerialCall steps[] = {SerialCall::SetState, SerialCall::GetTimeouts,
                                SerialCall::SetTimeouts, SerialCall::SetupQueues};
    for (const SerialCall step : steps) {
        serial.clearCalls();
        serial.fail(step, 87);
        // The inner try checks the text and the code, then rethrows so that the macro can check
        // the type.
        EXPECT_THROW(
            {
                try {
                    port.Open();
                } catch (const EComState& error) {
                    EXPECT_STREQ(error.what(), "Unable to set com state: 87");
                    EXPECT_EQ(error.errorCode(), 87);
                    throw;
                }
            },
            EComState);
        EXPECT_FALSE(port.Connected());
        EXPECT_FALSE(serial.line(1).isOpen());
        EXPECT_EQ(serial.calls().back(), "close") << "no thread was started";
        EXPECT_THAT(notifications, IsEmpty());

        serial.fail(step, 0);
        port.Open();
        EXPECT_TRUE(port.Connected());
        port.Close();
        notifications.clear();
    }
}

// One row per property combination: the bit rate, flag word and XonLim it programs.
struct SettingsCase {
    const char* name;
    void (*configure)(TComPort&);
    std::uint32_t baudRate;
    std::uint32_t flags;
    // A quarter of the write queue, rounded down: 2048 gives 512, 64 gives 16 and 2 gives 0. The
    // read queue has no part in it.
    std::uint16_t xonLim;
};

// The flags are best read against the default 0x11: DTR off removes 0x10, RTS/CTS adds 0x2004 and
// makes 0x2015, XON/XOFF adds 0x300 and makes 0x311.
const SettingsCase settingsCases[] = {
    {"defaults", [](TComPort&) {}, 9600, 0x11, 512},
    {"br76500 is 57600", [](TComPort& p) { p.setBaudRate(TBaudRate::br76500); }, 57600, 0x11, 512},
    {"brUser default", [](TComPort& p) { p.setBaudRate(TBaudRate::brUser); }, 28800, 0x11, 512},
    {"brUser 31250",
     [](TComPort& p) {
         p.setBaudRate(TBaudRate::brUser);
         p.setBaudRateUser(31250);
     },
     31250, 0x11, 512},
    {"RTS/CTS handshake", [](TComPort& p) { p.setFlowControl(TFlowControl::fcRtsCts); }, 9600,
     0x2015, 512},
    {"XON/XOFF handshake", [](TComPort& p) { p.setFlowControl(TFlowControl::fcXonXoff); }, 9600,
     0x311, 512},
    {"DTR off", [](TComPort& p) { p.setEnableDTR(false); }, 9600, 0x01, 512},
    {"write queue 64", [](TComPort& p) { p.setWriteBufSize(64); }, 9600, 0x11, 16},
    {"write queue 2", [](TComPort& p) { p.setWriteBufSize(2); }, 9600, 0x11, 0},
    {"read queue does not count", [](TComPort& p) { p.setReadBufSize(64); }, 9600, 0x11, 512},
};

TEST_F(TComPortTest, SettingsRecordFollowsTheProperties) {
    for (const SettingsCase& testCase : settingsCases) {
        // A new port for each row keeps one row's properties out of the next, and its destruction
        // closes COM1 for the port that follows.
        TComPort configured(serial);
        testCase.configure(configured);
        configured.Open();
        const std::optional<SerialLineSettings> settings = serial.line(1).appliedSettings();
        ASSERT_TRUE(settings) << testCase.name;
        EXPECT_EQ(settings->baudRate, testCase.baudRate) << testCase.name;
        EXPECT_EQ(settings->flags, testCase.flags) << testCase.name;
        EXPECT_EQ(settings->xonLim, testCase.xonLim) << testCase.name;
    }
}

TEST_F(TComPortTest, EveryBitRateOfTheTable) {
    // Indexed by the value of the enumerator, so the order must follow TBaudRate: br9600 is index
    // 6 and br256000 the last one, 14. A rate added to the enumeration below br256000 needs its
    // entry here.
    const std::uint32_t expected[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                      19200, 38400, 56000, 57600, 115200, 128000, 256000};
    for (int rate = 0; rate <= static_cast<int>(TBaudRate::br256000); ++rate) {
        port.setBaudRate(static_cast<TBaudRate>(rate));
        port.Open();
        EXPECT_EQ(serial.line(1).appliedSettings()->baudRate, expected[rate]) << "rate " << rate;
    }
}

TEST_F(TComPortTest, LightBarrierSetupProgramsTheWholeRecord) {
    port.setDataBits(5);
    port.setEvents(TEvent::evDSR);
    port.setWriteBufSize(64);
    port.setReadBufSize(64);
    port.setParity(TParity::prMark);
    port.setStopBits(TStopBits::sbOne5StopBits);
    port.Open();

    // The record is compared as a whole, so a field that no property controls is checked too. Mark
    // parity is stored as 3, one and a half stop bits as 1, and xonLim is 64 / 4 = 16.
    SerialLineSettings expected;
    expected.baudRate = 9600;
    expected.flags = 0x11;
    expected.xonLim = 16;
    expected.xoffLim = 1;
    expected.byteSize = 5;
    expected.parity = 3;
    expected.stopBits = 1;
    expected.xonChar = 17;
    expected.xoffChar = 19;
    EXPECT_EQ(serial.line(1).appliedSettings(), expected);
    EXPECT_EQ(serial.line(1).appliedTimeouts(), (SerialTimeouts{0xFFFFFFFF, 0, 0, 1000, 1500}));
    const std::vector<std::string> calls = serial.callsWithoutWaits();
    // Skips the four calls before them: open, setState, getTimeouts and setTimeouts.
    EXPECT_THAT(std::vector(calls.begin() + 4, calls.begin() + 6),
                ElementsAre("setupQueues 64 64", "setEventMask 0x0010"));
}

TEST_F(TComPortTest, EventMaskHoldsTheChosenEvents) {
    // Each event is one bit: RxFlag 0x0002, TxEmpty 0x0004 and Break 0x0040 make 0x0046. An empty
    // set is allowed and still programs a mask, 0.
    const struct {
        TEvents events;
        const char* call;
    } cases[] = {
        {TEvent::evDSR, "setEventMask 0x0010"},
        {TEvent::evRxChar | TEvent::evRing, "setEventMask 0x0101"},
        {TEvent::evRxFlag | TEvent::evTxEmpty | TEvent::evBreak, "setEventMask 0x0046"},
        {TEvent::evCTS | TEvent::evRLSD | TEvent::evError, "setEventMask 0x00a8"},
        {TEvents(), "setEventMask 0x0000"},
    };
    for (const auto& testCase : cases) {
        // Closing before clearCalls() keeps the purge and close of the previous round out of the
        // log; with them in front, at(5) would no longer be setEventMask.
        port.Close();
        serial.clearCalls();
        port.setEvents(testCase.events);
        port.Open();
        EXPECT_EQ(serial.callsWithoutWaits().at(5), testCase.call);
    }
}

TEST_F(TComPortTest, StatusQueriesReachTheDeviceAndHideItsFailures) {
    FakeSerialLine& line = serial.line(1);
    line.setQueuedBytes(3);
    port.Open();
    line.setModemStatus(ModemLines::Dsr | ModemLines::Cts);
    EXPECT_EQ(port.InQueCount(), 3);
    EXPECT_EQ(port.ModemStatus(), 0x30u);

    serial.fail(SerialCall::QueuedBytes, 5);
    serial.fail(SerialCall::ModemStatus, 5);
    // A failed query gives 0 instead of an exception, so the caller cannot tell it from an empty
    // queue or from lines that are off.
    EXPECT_EQ(port.InQueCount(), 0);
    EXPECT_EQ(port.ModemStatus(), 0u);
}

} // namespace
