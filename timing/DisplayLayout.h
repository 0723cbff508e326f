#pragma once

#include "controls/ColorConversion.h"

class TimeDisplay;

struct Settings;

struct DisplayColors {
    TColor window = Colors::clBlack;
    TColor digit = Colors::clYellow;
    TColor dimDigit = Colors::clDarkGray;
};

// The display colours the settings choose.
DisplayColors DisplayColorsOf(const Settings& settings);

// Shows the fraction digits the resolution asks for (0 whole seconds, 1 tenths,
// 2 hundredths), narrows the panel to what is visible and keeps it centred.
void LayoutForResolution(TimeDisplay& display, int acc);

// Paints every digit and label in the digit colour on the window colour; the next
// ShowTime of each row dims what is not significant.
void ApplyDisplayColors(TimeDisplay& display, const DisplayColors& colors);
