/*
 * Draws a small lamp as a shaded disc and makes it clickable. The colour set picks three shades
 * that paintEvent blends from light spot to rim, and a flag carries a left press over to its
 * release, where the click is decided.
 */
#include "controls/TLed.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

namespace {

struct LampShades {
    QColor highlight;
    QColor body;
    QColor rim;
};

LampShades shadesOf(TLed::LedColor color) {
    switch (color) {
    case TLed::LedColor::Green:
        return {QColor(210, 255, 210), QColor(0, 230, 0), QColor(0, 110, 0)};
    case TLed::LedColor::Off:
        return {QColor(190, 190, 190), QColor(120, 120, 120), QColor(70, 70, 70)};
    case TLed::LedColor::Red:
        break;
    }
    // Red, and also the answer for a value outside the enum.
    return {QColor(255, 210, 210), QColor(240, 0, 0), QColor(120, 0, 0)};
}

} // namespace

TLed::TLed(QWidget* parent) : QWidget(parent) {
    setFixedSize(ledSize, ledSize);
}

void TLed::setLedColor(LedColor color) {
    if (ledColor_ == color)
        return;
    ledColor_ = color;
    update();
}

void TLed::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // A light spot up and to the left makes the flat disc read as a lit dome.
    const LampShades shades = shadesOf(ledColor_);
    // The one-pixel pen straddles the outline, so half a pixel is taken off each side: a 16 x 16
    // lamp gets a 15 x 15 disc whose stroke just fits.
    const QRectF disc = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // For that disc the centre is (8, 8) and the light spot (5.75, 5.75), well inside the radius
    // of 7.5.
    QRadialGradient gradient(disc.center(), disc.width() / 2.0,
                             disc.topLeft() + QPointF(disc.width() * 0.35, disc.height() * 0.35));
    gradient.setColorAt(0.0, shades.highlight);
    gradient.setColorAt(0.45, shades.body);
    gradient.setColorAt(1.0, shades.rim);

    painter.setPen(QPen(shades.rim, 1.0));
    painter.setBrush(gradient);
    painter.drawEllipse(disc);
}

void TLed::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        leftPressed_ = true;
    QWidget::mousePressEvent(event);
}

void TLed::mouseReleaseEvent(QMouseEvent* event) {
    // Like a button: the click counts only when the press started here and the
    // release is still over the lamp.
    const bool wasPressed = leftPressed_ && event->button() == Qt::LeftButton;
    // Cleared wherever the release lands, so a press dragged off the lamp leaves nothing behind
    // for a later release.
    if (event->button() == Qt::LeftButton)
        leftPressed_ = false;
    QWidget::mouseReleaseEvent(event);
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
}
