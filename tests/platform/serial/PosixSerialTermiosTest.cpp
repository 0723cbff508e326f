// The termios form of the line settings and time-outs.
#include "platform/serial/PosixSerialTermios.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

// The five-bit record the other cases start from. The framing test and the range test overwrite
// its framing fields row by row, so what a row leaves alone keeps these values.
SerialLineSettings lightBarrierSettings() {
    SerialLineSettings settings;
    settings.baudRate = 9600;
    settings.flags = 0x11;
    settings.byteSize = 5;
    settings.xonChar = 17;
    settings.xoffChar = 19;
    return settings;
}

// A terminal in cooked mode with everything switched on that the settings must
// switch off.
termios cookedTerminal() {
    termios attributes{};
    attributes.c_iflag = ICRNL | IXON | IXANY | INPCK | ISTRIP | BRKINT;
    attributes.c_oflag = OPOST | ONLCR;
    attributes.c_lflag = ECHO | ICANON | ISIG | IEXTEN;
    attributes.c_cflag = CS8 | PARENB | PARODD | CSTOPB | CRTSCTS;
    return attributes;
}

// Starting from cooked mode shows that the function clears old bits as well as setting new ones; a
// zeroed structure would pass even if nothing were cleared.
TEST(PosixSerialTermios, LightBarrierSettingsGiveARawFiveBitLine) {
    termios attributes = cookedTerminal();
    ASSERT_EQ(applyLineSettings(lightBarrierSettings(), attributes), 0);
    // The size is a field of several bits, not a flag. OR-ing CS5 onto the CS8 already there would
    // leave CS8, so CSIZE has to be cleared first.
    EXPECT_EQ(attributes.c_cflag & CSIZE, tcflag_t(CS5));
    EXPECT_EQ(attributes.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    // CREAD turns the receiver on, CLOCAL ignores the modem status lines, and HUPCL drops them on
    // the last close. None of the three is set beforehand.
    EXPECT_EQ(attributes.c_cflag & (CREAD | CLOCAL | HUPCL), tcflag_t(CREAD | CLOCAL | HUPCL));
    EXPECT_EQ(attributes.c_iflag, 0u);
    // Without OPOST the other output flags have no effect, so a leftover ONLCR does not matter
    // here.
    EXPECT_EQ(attributes.c_oflag & OPOST, 0u);
    EXPECT_EQ(attributes.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    // The flow control characters are taken over even though this record leaves IXON and IXOFF
    // off.
    EXPECT_EQ(attributes.c_cc[VSTART], 17);
    EXPECT_EQ(attributes.c_cc[VSTOP], 19);
}

TEST(PosixSerialTermios, FramingAndHandshakeFollowTheRecord) {
    // Each row gives the record's numbers and the exact flags they must produce. With CMSPAR,
    // PARODD means mark parity and its absence space parity. Termios has no 1.5 stop bits, so
    // stopBits 1 and 2 both give CSTOPB. Going from flags 0x11 to 0x13 adds INPCK and changes
    // nothing else.
    const struct {
        const char* name;
        std::uint8_t byteSize, parity, stopBits;
        std::uint32_t flags;
        tcflag_t cflags; // of CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS
        tcflag_t iflags; // of IXON | IXOFF | INPCK
    } cases[] = {
        {"8N1", 8, 0, 0, 0x11, CS8, 0},
        {"7E1", 7, 2, 0, 0x11, CS7 | PARENB, 0},
        {"6O2", 6, 1, 2, 0x11, CS6 | PARENB | PARODD | CSTOPB, 0},
        {"5 mark 1.5", 5, 3, 1, 0x11, CS5 | PARENB | PARODD | CMSPAR | CSTOPB, 0},
        {"8 space 1", 8, 4, 0, 0x11, CS8 | PARENB | CMSPAR, 0},
        {"parity checked", 8, 2, 0, 0x13, CS8 | PARENB, INPCK},
        {"RTS/CTS", 8, 0, 0, 0x2015, CS8 | CRTSCTS, 0},
        {"XON/XOFF", 8, 0, 0, 0x311, CS8, IXON | IXOFF},
    };
    // Comparing under the whole mask also catches stale bits: 8N1 must come out as bare CS8
    // although the terminal began with parity, two stop bits and CRTSCTS.
    const tcflag_t cflagMask = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
    for (const auto& testCase : cases) {
        SerialLineSettings settings = lightBarrierSettings();
        settings.byteSize = testCase.byteSize;
        settings.parity = testCase.parity;
        settings.stopBits = testCase.stopBits;
        settings.flags = testCase.flags;
        termios attributes = cookedTerminal();
        ASSERT_EQ(applyLineSettings(settings, attributes), 0) << testCase.name;
        EXPECT_EQ(attributes.c_cflag & cflagMask, testCase.cflags) << testCase.name;
        EXPECT_EQ(attributes.c_iflag & (IXON | IXOFF | INPCK), testCase.iflags) << testCase.name;
    }
}

TEST(PosixSerialTermios, RecordOutOfRangeIsRefusedUntouched) {
    // Each row breaks one limit: byteSize just below 5 and just above 8, parity above 4, stopBits
    // above 2.
    const struct {
        std::uint8_t byteSize, parity, stopBits;
    } cases[] = {{4, 0, 0}, {9, 0, 0}, {8, 5, 0}, {8, 0, 3}};
    for (const auto& testCase : cases) {
        SerialLineSettings settings = lightBarrierSettings();
        settings.byteSize = testCase.byteSize;
        settings.parity = testCase.parity;
        settings.stopBits = testCase.stopBits;
        termios attributes = cookedTerminal();
        EXPECT_EQ(applyLineSettings(settings, attributes), EINVAL);
        // A refusal must come before the first change to the control flags, or the caller would be
        // left with half-applied settings.
        EXPECT_EQ(attributes.c_cflag, cookedTerminal().c_cflag);
    }
}

TEST(PosixSerialTermios, ReadTimeoutsBecomeVminAndVtime) {
    // VTIME counts tenths of a second and is rounded up: 250 ms gives 3, 50 ms gives 1. 100000 ms
    // would be 1000 tenths and is capped at 255. With VMIN 0 the timer runs from the start of the
    // read, with VMIN 1 only from the first byte on.
    const struct {
        SerialTimeouts timeouts;
        cc_t vmin, vtime;
    } cases[] = {
        {{0xFFFFFFFF, 0, 0, 1000, 1500}, 0, 0}, // at once with what is queued
        {{0, 0, 0, 0, 0}, 1, 0},                // wait for data without limit
        {{0xFFFFFFFF, 0, 250, 0, 0}, 0, 3},     // first byte within 0.3 s
        {{50, 0, 0, 0, 0}, 1, 1},               // 0.1 s between bytes
        {{100000, 0, 0, 0, 0}, 1, 255},         // longest gap termios knows
    };
    for (const auto& testCase : cases) {
        termios attributes{};
        applyTimeouts(testCase.timeouts, attributes);
        EXPECT_EQ(attributes.c_cc[VMIN], testCase.vmin);
        EXPECT_EQ(attributes.c_cc[VTIME], testCase.vtime);
    }
}

} // namespace
