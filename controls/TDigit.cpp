#include "controls/TDigit.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <array>

namespace {

// Segment patterns of the figures 0..9: 6 and 9 carry their top and bottom bar.
constexpr std::array<std::uint8_t, 10> figureSegments = {
    TDigit::SegmentA | TDigit::SegmentB | TDigit::SegmentC | TDigit::SegmentD | TDigit::SegmentE |
        TDigit::SegmentF,
    TDigit::SegmentB | TDigit::SegmentC,
    TDigit::SegmentA | TDigit::SegmentB | TDigit::SegmentD | TDigit::SegmentE | TDigit::SegmentG,
    TDigit::SegmentA | TDigit::SegmentB | TDigit::SegmentC | TDigit::SegmentD | TDigit::SegmentG,
    TDigit::SegmentB | TDigit::SegmentC | TDigit::SegmentF | TDigit::SegmentG,
    TDigit::SegmentA | TDigit::SegmentC | TDigit::SegmentD | TDigit::SegmentF | TDigit::SegmentG,
    TDigit::SegmentA | TDigit::SegmentC | TDigit::SegmentD | TDigit::SegmentE | TDigit::SegmentF |
        TDigit::SegmentG,
    TDigit::SegmentA | TDigit::SegmentB | TDigit::SegmentC,
    TDigit::SegmentA | TDigit::SegmentB | TDigit::SegmentC | TDigit::SegmentD | TDigit::SegmentE |
        TDigit::SegmentF | TDigit::SegmentG,
    TDigit::SegmentA | TDigit::SegmentB | TDigit::SegmentC | TDigit::SegmentD | TDigit::SegmentF |
        TDigit::SegmentG,
};

// Geometry of one figure: segments are hexagons with 45-degree bevelled ends,
// laid along the centre lines of a box, so that the outer edges touch the
// widget's border and neighbouring ends are `separation` pixels apart.
class SegmentShapes {
public:
    SegmentShapes(const QRectF& box, int thickness, int separation)
        : half_(thickness / 2.0),
          // Both bevels are shortened by this much, which leaves a gap of
          // exactly `separation` measured across the parallel bevels.
          endGap_(separation * 0.70710678), left_(box.left() + half_), right_(box.right() - half_),
          top_(box.top() + half_), middle_(box.center().y()), bottom_(box.bottom() - half_) {}

    QPolygonF shape(TDigit::Segment segment) const {
        switch (segment) {
        case TDigit::SegmentA:
            return horizontal(top_);
        case TDigit::SegmentB:
            return vertical(right_, top_, middle_);
        case TDigit::SegmentC:
            return vertical(right_, middle_, bottom_);
        case TDigit::SegmentD:
            return horizontal(bottom_);
        case TDigit::SegmentE:
            return vertical(left_, middle_, bottom_);
        case TDigit::SegmentF:
            return vertical(left_, top_, middle_);
        case TDigit::SegmentG:
            break;
        }
        return horizontal(middle_);
    }

private:
    QPolygonF horizontal(qreal y) const {
        const qreal from = left_ + endGap_;
        const qreal to = right_ - endGap_;
        return QPolygonF({{from, y},
                          {from + half_, y - half_},
                          {to - half_, y - half_},
                          {to, y},
                          {to - half_, y + half_},
                          {from + half_, y + half_}});
    }

    QPolygonF vertical(qreal x, qreal top, qreal bottom) const {
        const qreal from = top + endGap_;
        const qreal to = bottom - endGap_;
        return QPolygonF({{x, from},
                          {x + half_, from + half_},
                          {x + half_, to - half_},
                          {x, to},
                          {x - half_, to - half_},
                          {x - half_, from + half_}});
    }

    qreal half_;
    qreal endGap_;
    qreal left_;
    qreal right_;
    qreal top_;
    qreal middle_;
    qreal bottom_;
};

constexpr std::array<TDigit::Segment, 7> allSegments = {
    TDigit::SegmentA, TDigit::SegmentB, TDigit::SegmentC, TDigit::SegmentD,
    TDigit::SegmentE, TDigit::SegmentF, TDigit::SegmentG,
};

} // namespace

TDigit::TDigit(QWidget* parent) : QWidget(parent) {
    resize(designWidth, designHeight);
    // Every pixel is painted, so Qt need not clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

std::uint8_t TDigit::segmentsOf(int value) {
    const bool isFigure = value >= 0 && value <= 9;
    return figureSegments[isFigure ? static_cast<std::size_t>(value) : 0];
}

template <typename T> void TDigit::assignLook(T& field, T value) {
    if (field == value)
        return;
    field = value;
    forgetPictures();
    update();
}

// Values with the same segments (an out-of-range value and 0) look the same and
// are not drawn again.
void TDigit::setValue(int value) {
    const bool looksDifferent = segmentsOf(value) != segmentsOf(value_);
    value_ = value;
    if (looksDifferent)
        update();
}
TDigit::FaceChange TDigit::changeFace(int value, TColor colorOn) {
    FaceChange change;
    change.looksDifferent = segmentsOf(value) != segmentsOf(value_);
    value_ = value;
    if (colorOn != colorOn_) {
        colorOn_ = colorOn;
        forgetPictures();
        change.looksDifferent = change.colorOnChanged = true;
    }
    return change;
}

void TDigit::setColorOn(TColor color) {
    assignLook(colorOn_, color);
}
void TDigit::setColorOff(TColor color) {
    assignLook(colorOff_, color);
}
void TDigit::setColor(TColor color) {
    assignLook(color_, color);
}
void TDigit::setThickness(int pixels) {
    assignLook(thickness_, pixels);
}
void TDigit::setSeparation(int pixels) {
    assignLook(separation_, pixels);
}

QSize TDigit::sizeHint() const {
    return {designWidth, designHeight};
}

void TDigit::forgetPictures() {
    pictures_.fill(QPixmap());
}

void TDigit::resizeEvent(QResizeEvent*) {
    forgetPictures();
}

// A running clock repaints a digit every 10 ms, cycling through the same few
// pictures: each is drawn (antialiased) once and then only copied, with nothing
// looked up or allocated on the way.
const QPixmap& TDigit::pictureOf(std::uint8_t litSegments, qreal ratio) {
    // A move to a screen of another pixel ratio needs sharper or coarser pictures.
    if (ratio != picturesRatio_) {
        forgetPictures();
        picturesRatio_ = ratio;
    }
    QPixmap& picture = pictures_[litSegments];
    if (picture.isNull()) {
        picture = QPixmap(size() * ratio);
        picture.setDevicePixelRatio(ratio);
        drawSegments(picture, litSegments);
    }
    return picture;
}

const QPixmap& TDigit::face() {
    return pictureOf(segmentsOf(value_), devicePixelRatioF());
}

void TDigit::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(0, 0, face());
}

void TDigit::drawSegments(QPixmap& picture, std::uint8_t litSegments) const {
    const QRectF area(QPointF(0, 0), QSizeF(size()));
    QPainter painter(&picture);
    painter.fillRect(area, Colors::toQColor(color_));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const QBrush lit(Colors::toQColor(colorOn_));
    const QBrush unlit(Colors::toQColor(colorOff_));
    const SegmentShapes shapes(area, thickness_, separation_);
    for (const Segment segment : allSegments) {
        painter.setBrush((litSegments & segment) != 0 ? lit : unlit);
        painter.drawPolygon(shapes.shape(segment));
    }
}
