#include "timing/TimeDisplay.h"

#include "controls/PaintNow.h"
#include "controls/TDigit.h"
#include "timing/TimeDigits.h"

namespace {

constexpr int row1Top = 11;
constexpr int row2Top = 136;
constexpr int unitLabelTop = 106;
constexpr int separatorDrop = 30; // "." and "," sit lower than ":"
constexpr QSize digitSize(45, 89);
// One pixel narrower than the gap to the next digit, so that no separator overlaps a
// digit and a digit can be painted on its own.
constexpr QSize separatorSize(24, 81);

QFont separatorFont() {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(64);
    font.setBold(true);
    return font;
}

QFont unitFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(19);
    font.setBold(true);
    return font;
}

TDigit* makeDigit(QWidget* panel, int left, int top) {
    auto* digit = new TDigit(panel);
    digit->setGeometry(QRect(QPoint(left, top), digitSize));
    return digit;
}

QLabel* makeSeparator(QWidget* panel, const QString& text, int left, int top) {
    auto* label = new QLabel(text, panel);
    label->setGeometry(QRect(QPoint(left, top), separatorSize));
    label->setFont(separatorFont());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

QLabel* makeUnitLabel(QWidget* panel, const QString& text, int left, int width) {
    auto* label = new QLabel(text, panel);
    label->setGeometry(left, unitLabelTop, width, 22);
    label->setFont(unitFont());
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

// Compared with the palette itself: a clock tick sets four label colours, and a
// dynamic property lookup would cost more than the rest of the tick.
void setLabelColor(QLabel* label, TColor color) {
    const QColor wanted = Colors::toQColor(color);
    if (label->palette().color(QPalette::WindowText) == wanted)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, wanted);
    label->setPalette(palette);
}

TColor labelColor(const QLabel* label) {
    const QColor color = label->palette().color(QPalette::WindowText);
    return Colors::rgb(static_cast<std::uint8_t>(color.red()),
                       static_cast<std::uint8_t>(color.green()),
                       static_cast<std::uint8_t>(color.blue()));
}

TimeDisplay::TimeDisplay(QWidget* PanelTimerOwner) : QFrame(PanelTimerOwner) {
    setObjectName(QStringLiteral("PanelTimer"));
    setGeometry(0, 0, 491, 242);
    setAutoFillBackground(true);
    setPanelColor(Colors::clBlack);

    Digit1 = makeDigit(this, 8, row1Top);
    Digit2 = makeDigit(this, 56, row1Top);
    LabHour = makeSeparator(this, QStringLiteral(":"), 109, row1Top);
    Digit3 = makeDigit(this, 136, row1Top);
    Digit4 = makeDigit(this, 184, row1Top);
    LabMin = makeSeparator(this, QStringLiteral("."), 240, row1Top + separatorDrop);
    Digit5 = makeDigit(this, 264, row1Top);
    Digit6 = makeDigit(this, 312, row1Top);
    LabSec = makeSeparator(this, QStringLiteral(","), 368, row1Top + separatorDrop);
    Digit7 = makeDigit(this, 392, row1Top);
    Digit8 = makeDigit(this, 440, row1Top);

    Lab_Hour = makeUnitLabel(this, QStringLiteral("Std."), 40, 36);
    Lab_Min = makeUnitLabel(this, QStringLiteral("Min."), 164, 39);
    Lab_sek = makeUnitLabel(this, QStringLiteral("Sek."), 292, 40);
    Lab_100 = makeUnitLabel(this, QStringLiteral("1/100"), 414, 49);

    Digit12 = makeDigit(this, 8, row2Top);
    Digit13 = makeDigit(this, 56, row2Top);
    LabHour2 = makeSeparator(this, QStringLiteral(":"), 109, row2Top);
    Digit15 = makeDigit(this, 136, row2Top);
    Digit16 = makeDigit(this, 184, row2Top);
    LabMin2 = makeSeparator(this, QStringLiteral("."), 240, row2Top + separatorDrop);
    Digit18 = makeDigit(this, 264, row2Top);
    Digit19 = makeDigit(this, 312, row2Top);
    LabSec2 = makeSeparator(this, QStringLiteral(","), 368, row2Top + separatorDrop);
    Digit21 = makeDigit(this, 392, row2Top);
    Digit22 = makeDigit(this, 440, row2Top);

    for (QLabel* label : labels())
        setLabelColor(label, DigitColors.lit);
}

void TimeDisplay::setPanelColor(TColor color) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colors::toQColor(color));
    setPalette(palette);
}

std::array<TDigit*, 16> TimeDisplay::digits() const {
    return {Digit1,  Digit2,  Digit3,  Digit4,  Digit5,  Digit6,  Digit7,  Digit8,
            Digit12, Digit13, Digit15, Digit16, Digit18, Digit19, Digit21, Digit22};
}

std::array<QLabel*, 10> TimeDisplay::labels() const {
    return {LabHour, LabMin,  LabSec,   Lab_Hour, Lab_Min,
            Lab_sek, Lab_100, LabHour2, LabMin2,  LabSec2};
}

void TimeDisplay::ShowTime(int row, std::int32_t milliseconds) {
    const TimeParts parts = SplitTime(milliseconds);
    SetTimeDigits(row, parts.hours, parts.minutes, parts.seconds, parts.hundredths);
    emit timeShown(row, milliseconds);
}

// A clock tick changes the colour of no digit in most ticks; only then does a
// separator or unit label have to follow, so the tick reads no palette.
bool TimeDisplay::setDigit(TDigit* digit, int value, TColor colorOn) {
    const TDigit::FaceChange change = digit->changeFace(value, colorOn);
    // A hidden digit (a fraction the resolution leaves out) is drawn when shown.
    if (change.looksDifferent && digit->isVisible())
        changedDigits_[changedCount_++] = digit;
    return change.colorOnChanged;
}

bool TimeDisplay::setDigit(TDigit* digit, int value, bool lit) {
    return setDigit(digit, value, lit ? DigitColors.lit : DigitColors.dimmed);
}

void TimeDisplay::setDigitAndLabels(TDigit* digit, int value, bool lit,
                                    std::initializer_list<QLabel*> followers) {
    if (!setDigit(digit, value, lit))
        return;
    for (QLabel* label : followers)
        setLabelColor(label, digit->colorOn());
}

// Painted and flushed at once, in one region: a posted update would wake the event
// loop a second time every tick. The digits go straight into the window's backing
// store where nothing covers them, as in the main window. Otherwise the repaint of
// the last digit paints the others, marked just before, in the same pass and flushes
// them all together; in most ticks only the hundredths change and nothing is posted.
void TimeDisplay::repaintChangedDigits() {
    if (changedCount_ == 0)
        return;
    if (PaintDigitsNow(std::span(changedDigits_.data(), changedCount_))) {
        changedCount_ = 0;
        return;
    }
    for (std::size_t i = 0; i + 1 < changedCount_; ++i)
        changedDigits_[i]->update();
    changedDigits_[changedCount_ - 1]->repaint();
    changedCount_ = 0;
}

void TimeDisplay::SetTimeDigits(int row, int hours, int minutes, int seconds, int hundredths) {
    if (row == 1) {
        const MainTimeFaces faces = MainTimeFacesOf({hours, minutes, seconds, hundredths});
        const auto& v = faces.values;
        const auto& lit = faces.lit;
        setDigit(Digit1, v[0], lit[0]);
        setDigitAndLabels(Digit2, v[1], lit[1], {LabHour, Lab_Hour});
        setDigit(Digit3, v[2], lit[2]);
        setDigitAndLabels(Digit4, v[3], lit[3], {LabMin, Lab_Min});
        setDigit(Digit5, v[4], lit[4]);
        // The units of seconds and the fraction always stay lit in row 1: their colour
        // is left as the display colours set it.
        setDigit(Digit6, v[5], Digit6->colorOn());
        setDigit(Digit7, v[6], Digit7->colorOn());
        setDigit(Digit8, v[7], Digit8->colorOn());
        repaintChangedDigits();
        return;
    }
    // Row 2 dims entirely at zero, so an empty split row reads as switched off.
    setDigit(Digit12, hours / 10, hours / 10 > 0);
    setDigitAndLabels(Digit13, hours % 10, hours > 0, {LabHour2});
    setDigit(Digit15, minutes / 10, minutes / 10 + hours > 0);
    setDigitAndLabels(Digit16, minutes % 10, minutes + hours > 0, {LabMin2});
    setDigit(Digit18, seconds / 10, minutes + hours + seconds / 10 > 0);
    const bool secondsLit = minutes + hours + seconds + hundredths > 0;
    setDigitAndLabels(Digit19, seconds % 10, secondsLit, {LabSec2});
    setDigit(Digit21, hundredths / 10, secondsLit);
    setDigit(Digit22, hundredths % 10, secondsLit);
    repaintChangedDigits();
}
