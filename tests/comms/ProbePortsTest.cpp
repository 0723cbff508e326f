/*
 * Checks the number ProbePorts() packs from COM1 to COM16: bit n-1 of the lower half stands for a
 * usable COMn, and the upper half holds the highest such n. Ports above 16 leave no trace, and the
 * ports are probed rather than opened.
 */
#include "comms/ProbePorts.h"

#include "comms/TComPort.h"
#include "support/FakeSerialPorts.h"

#include <gtest/gtest.h>

namespace {

TEST(ProbePorts, SetsABitPerPresentPortAndTheHighestNumberAbove) {
    // Ports 2, 5 and 12 give the bits 0x0002, 0x0010 and 0x0800, together 0x0812, with 12 as
    // 0x000C in the upper half.
    const struct {
        std::vector<int> present;
        std::uint32_t expected;
    } cases[] = {
        {{}, 0},
        {{1}, 0x0001'0001},
        {{1, 3}, 0x0003'0005},
        {{16}, 0x0010'8000},
        {{2, 5, 12}, 0x000C'0812},
        {{17, 20}, 0},
    };
    for (const auto& testCase : cases) {
        FakeSerialPorts serial;
        for (const int port : testCase.present)
            serial.addPort(port);
        EXPECT_EQ(ProbePorts(serial), testCase.expected) << "ports " << testCase.present.size();
    }
}

TEST(ProbePorts, AsksForCom1ToCom16OnlyByProbing) {
    FakeSerialPorts serial;
    ProbePorts(serial);
    const std::vector<std::string> calls = serial.calls();
    ASSERT_EQ(calls.size(), 16u);
    EXPECT_EQ(calls.front(), "probe COM1");
    EXPECT_EQ(calls.back(), "probe COM16");
}

TEST(ProbePorts, SkipsWhatIsNoCharacterDeviceAndPortsHeldOpen) {
    FakeSerialPorts serial;
    serial.addPort(1);
    serial.addPort(2, /*characterDevice=*/false);
    serial.addPort(4);
    TComPort holder(serial);
    holder.setPort(4);
    holder.Open();
    EXPECT_EQ(ProbePorts(serial), 0x0001'0001u);
}

} // namespace
