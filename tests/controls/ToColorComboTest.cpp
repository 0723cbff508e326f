/*
 * Checks how a colour combo box keeps its value, selected entry, user colour and change signal in
 * step. Colours are written through setColorValue or setColorUser, or picked as entries, and a
 * signal spy counts the reports. A standard colour selects its own entry, and any other goes into
 * the user entry. The last test reads the painted pixels instead of the properties.
 */
#include "controls/ToColorCombo.h"

#include "support/ComboPick.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Matches no standard entry, so writing it selects the user entry.
constexpr TColor odd = Colors::rgb(0x12, 0x34, 0x56);

class ToColorComboTest : public testing::Test {
protected:
    ToColorComboTest() : box(new ToColorCombo(&window)) {
        box->setGeometry(10, 10, 66, 22);
        window.resize(120, 60);
        window.show();
    }

    // At the fixture's 66 by 22 size this samples the pixel at (22, 11), left of the middle and
    // halfway down.
    QColor swatchCentre() { return box->grab().toImage().pixelColor(box->width() / 3, 11); }

    QWidget window;
    ToColorCombo* box;
    // Must follow `box`, whose pointer it takes when the members are initialised in order.
    QSignalSpy changes{box, &ToColorCombo::OnChange};
};

TEST_F(ToColorComboTest, HoldsSixteenNamelessSwatchesAndABlackUserEntry) {
    ASSERT_EQ(box->count(), 17);
    for (int index = 0; index < box->count(); ++index)
        EXPECT_TRUE(box->itemText(index).isEmpty()) << index;
    EXPECT_EQ(ToColorCombo::standardColors[9], Colors::rgb(255, 0, 0));
    EXPECT_EQ(ToColorCombo::standardColors[14], Colors::rgb(0, 255, 255));
    EXPECT_EQ(box->ColorValue(), Colors::clBlack);
    // Black is both a standard colour and the initial user colour; the standard entry is the one
    // selected.
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(box->ColorUser(), Colors::clBlack);
    EXPECT_FALSE(box->isUserEntrySelected());
    EXPECT_FALSE(box->isEditable());
}

TEST_F(ToColorComboTest, WritingAColourSelectsItsEntryAndReportsEveryChange) {
    const struct {
        TColor color;
        int index;
        TColor userColor;
    } table[] = {
        {Colors::rgb(255, 0, 0), 9, Colors::clBlack},
        {odd, ToColorCombo::userEntry, odd},
        {Colors::rgb(255, 255, 255), 15, odd}, // the user entry keeps its colour
        {Colors::clBtnFace, ToColorCombo::userEntry, Colors::clBtnFace},
    };
    // The rows share one box and their order matters: white in the third expects the user colour
    // left by the second.
    for (const auto& row : table) {
        changes.clear();
        box->setColorValue(row.color);
        EXPECT_EQ(box->ColorValue(), row.color);
        EXPECT_EQ(box->currentIndex(), row.index);
        EXPECT_EQ(box->ColorUser(), row.userColor);
        ASSERT_EQ(changes.count(), 1);
        EXPECT_EQ(changes.first().first().value<ToColorCombo*>(), box);

        box->setColorValue(row.color);
        EXPECT_EQ(changes.count(), 1) << "writing the current value is no change";
    }
}

TEST_F(ToColorComboTest, WritingTheUserColourWritesTheValue) {
    // A standard colour written this way selects its entry and leaves the user colour black.
    box->setColorUser(Colors::rgb(0, 0, 128));
    EXPECT_EQ(box->currentIndex(), 4) << "navy is a standard entry";
    EXPECT_EQ(box->ColorUser(), Colors::clBlack);
    box->setColorUser(odd);
    EXPECT_TRUE(box->isUserEntrySelected());
    EXPECT_EQ(box->ColorValue(), odd);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(ToColorComboTest, PickingAnEntryMakesItsColourTheValue) {
    box->setColorValue(odd);
    changes.clear();
    pickEntry(*box, 12);
    EXPECT_EQ(box->ColorValue(), Colors::rgb(0, 0, 255));
    EXPECT_EQ(changes.count(), 1);

    pickEntry(*box, ToColorCombo::userEntry);
    EXPECT_EQ(box->ColorValue(), odd) << "the user entry still holds the colour written before";
    // Unlike setColorValue with the current value, which stays silent, a repeated pick raises the
    // count from 2 to 3.
    pickEntry(*box, ToColorCombo::userEntry);
    EXPECT_EQ(changes.count(), 3) << "picking the selected user entry again is reported too";
}

TEST_F(ToColorComboTest, ClosedBoxShowsTheValueAsASwatch) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Red is painted from a standard entry and `odd` from the user entry, so both sources are
    // covered.
    for (const TColor color : {Colors::rgb(255, 0, 0), odd, Colors::rgb(0, 255, 0)}) {
        box->setColorValue(color);
        EXPECT_EQ(swatchCentre(), Colors::toQColor(color));
    }
}

} // namespace
