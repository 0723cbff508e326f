#pragma once

#include "controls/ColorConversion.h"

#include <QPixmap>
#include <QWidget>
#include <array>
#include <cstdint>

// One seven-segment digit. Setters compare with the current value and repaint
// only on a change of what is drawn, so a display refreshed every 10 ms redraws
// only the digits whose segments or colours moved. The widget paints every pixel
// itself from a picture drawn once per segment pattern: a tick costs one copy.
class TDigit : public QWidget {
    Q_OBJECT

public:
    // Segment bits, one per segment in the usual a..g naming: a top, b upper
    // right, c lower right, d bottom, e lower left, f upper left, g middle.
    enum Segment : std::uint8_t {
        SegmentA = 1u << 0,
        SegmentB = 1u << 1,
        SegmentC = 1u << 2,
        SegmentD = 1u << 3,
        SegmentE = 1u << 4,
        SegmentF = 1u << 5,
        SegmentG = 1u << 6,
    };

    static constexpr int designWidth = 45;
    static constexpr int designHeight = 89;

    explicit TDigit(QWidget* parent = nullptr);

    // The lit segments of a figure; a value outside 0..9 shows as 0.
    static std::uint8_t segmentsOf(int value);

    int value() const { return value_; }
    void setValue(int value);

    TColor colorOn() const { return colorOn_; }
    void setColorOn(TColor color);

    TColor colorOff() const { return colorOff_; }
    void setColorOff(TColor color);

    // Background behind the segments.
    TColor color() const { return color_; }
    void setColor(TColor color);

    int thickness() const { return thickness_; }
    void setThickness(int pixels);

    // Gap between neighbouring segments.
    int separation() const { return separation_; }
    void setSeparation(int pixels);

    QSize sizeHint() const override;

    // For a display that repaints its digits itself, in one region per clock tick:
    // sets the value and the lit colour, schedules no repaint, and tells whether
    // the digit now looks different and whether its lit colour changed.
    struct FaceChange {
        bool looksDifferent = false;
        bool colorOnChanged = false;
    };
    FaceChange changeFace(int value, TColor colorOn);

    // The picture of the digit as it looks now, the size of the widget: what its
    // paint event copies to the screen.
    const QPixmap& face();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    template <typename T> void assignLook(T& field, T value);
    void forgetPictures();
    const QPixmap& pictureOf(std::uint8_t litSegments, qreal ratio);
    void drawSegments(QPixmap& picture, std::uint8_t litSegments) const;

    int value_ = 0;
    TColor colorOn_ = Colors::clYellow;
    TColor colorOff_ = Colors::clBlack;
    TColor color_ = Colors::clBlack;
    int thickness_ = 5;
    int separation_ = 1;

    // The pictures drawn so far, one per segment pattern, all of the current look
    // (colours, sizes, pixel ratio); any change of it empties the set.
    std::array<QPixmap, 128> pictures_;
    qreal picturesRatio_ = 0;
};
