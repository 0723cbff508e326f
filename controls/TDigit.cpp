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

template <typename T> void TDigit::assign(T& field, T value) {
    if (field == value)
        return;
    field = value;
    update();
}

void TDigit::setValue(int value) {
    assign(m_value, value);
}
void TDigit::setColorOn(TColor color) {
    assign(m_colorOn, color);
}
void TDigit::setColorOff(TColor color) {
    assign(m_colorOff, color);
}
void TDigit::setColor(TColor color) {
    assign(m_color, color);
}
void TDigit::setThickness(int pixels) {
    assign(m_thickness, pixels);
}
void TDigit::setSeparation(int pixels) {
    assign(m_separation, pixels);
}

QSize TDigit::sizeHint() const {
    return {designWidth, designHeight};
}

TDigit::Look TDigit::currentLook() const {
    return {m_colorOn, m_colorOff, m_color, m_thickness, m_separation, size(), devicePixelRatioF()};
}

// A running clock repaints a digit every 10 ms, cycling through the same few
// pictures: each is drawn (antialiased) once and then only copied.
void TDigit::paintEvent(QPaintEvent*) {
    const Look look = currentLook();
    if (!(look == pictureLook_)) {
        pictures_.fill(QPixmap());
        pictureLook_ = look;
    }
    const std::uint8_t litSegments = segmentsOf(m_value);
    QPixmap& picture = pictures_[litSegments];
    if (picture.isNull()) {
        picture = QPixmap(look.size * look.ratio);
        picture.setDevicePixelRatio(look.ratio);
        drawSegments(picture, litSegments);
    }
    QPainter(this).drawPixmap(0, 0, picture);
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
