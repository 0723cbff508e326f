/*
 * Checks how a PortList turns a 32-bit probe result into rows and back. The low 16 bits flag the
 * ports found, bit 0 for COM1, and the upper half holds the highest number.
 */
#include "settings/PortList.h"

#include <gtest/gtest.h>

namespace {

QStringList namesOf(const PortList& list) {
    QStringList names;
    for (int row = 0; row < list.rowCount(); ++row)
        names.append(list.item(row, PortList::NameColumn)->text());
    return names;
}

TEST(PortListTest, OffersNoPortThenThePortsFoundInAscendingOrder) {
    const struct {
        std::uint32_t availablePorts;
        QStringList names;
    } table[] = {
        {0, {"Kein"}},
        {0b101u | 3u << 16, {"Kein", "COM1", "COM3"}},
        {0x8000u | 16u << 16, {"Kein", "COM16"}},
        // Only up to the highest number found, as the probe reports it.
        {0b111u | 2u << 16, {"Kein", "COM1", "COM2"}},
    };
    for (const auto& row : table)
        EXPECT_EQ(namesOf(PortList(row.availablePorts)), row.names) << row.availablePorts;
}

TEST(PortListTest, RowsKeepTheirPortNumbers) {
    // Bits 2 and 4 stand for COM3 and COM5, so row 2 is port 5.
    const PortList list(0b10100u | 5u << 16);
    EXPECT_EQ(list.portAt(PortList::noPortRow), 0);
    EXPECT_EQ(list.portAt(2), 5);
    // A row outside the list gives 0, just like the no-port row.
    EXPECT_EQ(list.portAt(-1), 0);
    EXPECT_EQ(list.portAt(9), 0);
    EXPECT_EQ(list.rowOf(3), 1);
    EXPECT_EQ(list.rowOf(5), 2);
    EXPECT_EQ(list.rowOf(4), -1);
}

} // namespace
