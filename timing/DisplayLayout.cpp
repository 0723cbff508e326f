/*
 * Fits the time display to the chosen resolution and gives it its colours. The layout takes the
 * panel's width from the position of the first control it hides, then centres the panel in its
 * parent.
 */
#include "timing/DisplayLayout.h"

#include "controls/TDigit.h"
#include "settings/Settings.h"
#include "timing/TimeDisplay.h"

void LayoutForResolution(TimeDisplay& display, int acc) {
    display.Digit8->setVisible(acc == 2);
    display.Digit22->setVisible(acc == 2);
    display.Digit7->setVisible(acc > 0);
    display.Digit21->setVisible(acc > 0);

    const int ownerWidth = display.parentWidget()->width();
    switch (acc) {
    case 0:
        display.resize(display.LabSec->x() + TimeDisplay::bevelWidth, display.height());
        break;
    case 1:
        display.resize(display.Digit8->x() + TimeDisplay::bevelWidth, display.height());
        break;
    case 2:
        display.resize(ownerWidth, display.height());
        break;
    default:
        break;
    }
    // Needs the new width: a panel of 400 in a parent of 500 moves to x = 50.
    display.move((ownerWidth - display.width()) / 2, display.y());

    display.Lab_100->move(376 + 20 * acc, display.Lab_100->y());
    // Gives 1/10 for 1 and 1/100 for 2; the -80 that 0 would give is hidden by the next line.
    display.Lab_100->setText(QStringLiteral("1/%1").arg(90 * acc - 80));
    display.Lab_100->setVisible(acc > 0);
    display.LabSec->setVisible(acc > 0);
    display.LabSec2->setVisible(acc > 0);
}

void ApplyDisplayColors(TimeDisplay& display, const DisplayColors& colors) {
    display.DigitColors = {colors.dimDigit, colors.digit};
    for (TDigit* digit : display.digits()) {
        digit->setColorOn(colors.digit);
        // Off and background share one colour, so what is off can't be seen.
        digit->setColorOff(colors.window);
        digit->setColor(colors.window);
    }
    for (QLabel* label : display.labels())
        setLabelColor(label, colors.digit);
}

DisplayColors DisplayColorsOf(const Settings& settings) {
    return DisplayColors{.window = settings.WindowColor,
                         .digit = settings.DigitColor,
                         .dimDigit = settings.DimDigitColor};
}
