#pragma once

#include "controls/ColorConversion.h"

#include <QFrame>
#include <QLabel>
#include <array>
#include <cstdint>
#include <initializer_list>

class TDigit;

// The two lit/dimmed colours of the display: entry 0 dims leading zeros, entry 1
// lights significant digits.
struct DigitColorTable {
    TColor dimmed = Colors::clDarkGray;
    TColor lit = Colors::clYellow;
};

// The black seven-segment display panel: row 1 the main time, row 2 the last split,
// both in the form hh:mm.ss,hh with leading zeros dimmed rather than blanked.
class TimeDisplay : public QFrame {
    Q_OBJECT
public:
    static constexpr int bevelWidth = 5;

    // Builds the display panel inside its holder, the column-wide PanelTimerOwner.
    explicit TimeDisplay(QWidget* PanelTimerOwner);

    // Shows a time in milliseconds in row 1 or 2. Parts are cut, never rounded;
    // hours count modulo 100.
    void ShowTime(int row, std::int32_t milliseconds);
    void SetTimeDigits(int row, int hours, int minutes, int seconds, int hundredths);
    // The panel's own colour, behind and around the digits.
    void setPanelColor(TColor color);

    DigitColorTable DigitColors;

    // Row 1: tens of hours to hundredths; row 2 likewise.
    TDigit *Digit1, *Digit2, *Digit3, *Digit4, *Digit5, *Digit6, *Digit7, *Digit8;
    TDigit *Digit12, *Digit13, *Digit15, *Digit16, *Digit18, *Digit19, *Digit21, *Digit22;
    QLabel *LabHour, *LabMin, *LabSec, *LabHour2, *LabMin2, *LabSec2;
    QLabel *Lab_Hour, *Lab_Min, *Lab_sek, *Lab_100;

    std::array<TDigit*, 16> digits() const;
    std::array<QLabel*, 10> labels() const;

signals:
    // After each ShowTime: other displays of the same time follow this one, at the
    // same moment and with the same value, instead of reading the clock themselves.
    void timeShown(int row, std::int32_t milliseconds);

private:
    // setDigit tells whether the digit's colour changed; the followers then take it.
    bool setDigit(TDigit* digit, int value, TColor colorOn);
    bool setDigit(TDigit* digit, int value, bool lit);
    void setDigitAndLabels(TDigit* digit, int value, bool lit,
                           std::initializer_list<QLabel*> followers);
    void repaintChangedDigits();

    // The visible digits of the row being set that look different now.
    std::array<TDigit*, 8> changedDigits_{};
    std::size_t changedCount_ = 0;
};

// The text colour of a display label, set only on a real change so that a clock
// tick repaints nothing it does not have to.
void setLabelColor(QLabel* label, TColor color);
TColor labelColor(const QLabel* label);
