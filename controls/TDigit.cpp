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
        : m_half(thickness / 2.0),
          // Both bevels are shortened by this much, which leaves a gap of
          // exactly `separation` measured across the parallel bevels.
          m_endGap(separation * 0.70710678), m_left(box.left() + m_half),
          m_right(box.right() - m_half), m_top(box.top() + m_half), m_middle(box.center().y()),
          m_bottom(box.bottom() - m_half) {}

    QPolygonF shape(TDigit::Segment segment) const {
        switch (segment) {
        case TDigit::SegmentA:
            return horizontal(m_top);
        case TDigit::SegmentB:
            return vertical(m_right, m_top, m_middle);
        case TDigit::SegmentC:
            return vertical(m_right, m_middle, m_bottom);
        case TDigit::SegmentD:
            return horizontal(m_bottom);
        case TDigit::SegmentE:
            return vertical(m_left, m_middle, m_bottom);
        case TDigit::SegmentF:
            return vertical(m_left, m_top, m_middle);
        case TDigit::SegmentG:
            break;
        }
        return horizontal(m_middle);
    }

private:
    QPolygonF horizontal(qreal y) const {
        const qreal from = m_left + m_endGap;
        const qreal to = m_right - m_endGap;
        return QPolygonF({{from, y},
                          {from + m_half, y - m_half},
                          {to - m_half, y - m_half},
                          {to, y},
                          {to - m_half, y + m_half},
                          {from + m_half, y + m_half}});
    }

    QPolygonF vertical(qreal x, qreal top, qreal bottom) const {
        const qreal from = top + m_endGap;
        const qreal to = bottom - m_endGap;
        return QPolygonF({{x, from},
                          {x + m_half, from + m_half},
                          {x + m_half, to - m_half},
                          {x, to},
                          {x - m_half, to - m_half},
                          {x - m_half, from + m_half}});
    }

    qreal m_half;
    qreal m_endGap;
    qreal m_left;
    qreal m_right;
    qreal m_top;
    qreal m_middle;
    qreal m_bottom;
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
    const bool looksDifferent = segmentsOf(value) != segmentsOf(m_value);
    m_value = value;
    if (looksDifferent)
        update();
}
TDigit::FaceChange TDigit::changeFace(int value, TColor colorOn) {
    FaceChange change;
    change.looksDifferent = segmentsOf(value) != segmentsOf(m_value);
    m_value = value;
    if (colorOn != m_colorOn) {
        m_colorOn = colorOn;
        forgetPictures();
        change.looksDifferent = change.colorOnChanged = true;
    }
    return change;
}

void TDigit::setColorOn(TColor color) {
    assignLook(m_colorOn, color);
}
void TDigit::setColorOff(TColor color) {
    assignLook(m_colorOff, color);
}
void TDigit::setColor(TColor color) {
    assignLook(m_color, color);
}
void TDigit::setThickness(int pixels) {
    assignLook(m_thickness, pixels);
}
void TDigit::setSeparation(int pixels) {
    assignLook(m_separation, pixels);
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

void TDigit::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(0, 0, pictureOf(segmentsOf(m_value), devicePixelRatioF()));
}

void TDigit::drawSegments(QPixmap& picture, std::uint8_t litSegments) const {
    const QRectF area(QPointF(0, 0), QSizeF(size()));
    QPainter painter(&picture);
    painter.fillRect(area, Colors::toQColor(m_color));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const QBrush lit(Colors::toQColor(m_colorOn));
    const QBrush unlit(Colors::toQColor(m_colorOff));
    const SegmentShapes shapes(area, m_thickness, m_separation);
    for (const Segment segment : allSegments) {
        painter.setBrush((litSegments & segment) != 0 ? lit : unlit);
        painter.drawPolygon(shapes.shape(segment));
    }
}
