/*
 * Paints the tool bar pictures at run time with vector calls instead of loading image files. Each
 * picture function hands a drawing lambda to one helper, which supplies a fresh transparent canvas
 * and painter and returns the result as an icon. Shapes are laid back to front, so a later call
 * covers an earlier one. Pen and brush carry over from shape to shape within a picture but never
 * into the next picture.
 */
#include "app/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

// The drawing coordinates are plain numbers for a 32 by 32 canvas, so changing this alone crops or
// pads the pictures instead of scaling them.
constexpr int iconSize = 32;

QIcon drawIcon(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(iconSize, iconSize);
    // A new pixmap starts with undefined content; without this fill, stray pixels could show
    // around the shapes.
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the icon takes the pixmap, which must not be
        // copied while still being painted on.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    return QIcon(pixmap);
}

// A sheet of paper with a folded corner, the base of several pictures.
void drawPage(QPainter& painter, const QColor& fill) {
    QPainterPath page;
    page.moveTo(7, 3);
    page.lineTo(20, 3);
    page.lineTo(26, 9);
    page.lineTo(26, 29);
    page.lineTo(7, 29);
    page.closeSubpath();
    painter.setPen(QPen(QColor(60, 60, 60), 1.5));
    painter.setBrush(fill);
    painter.drawPath(page);
    painter.drawPolyline(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
}

// Call it after the page: the badge spans x 2 to 18 and y 12 to 28, overlapping the sheet's lower
// left part.
void drawLetter(QPainter& painter, const QString& letter, const QColor& background) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(2, 12, 16, 16), 2, 2);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(2, 12, 16, 16), Qt::AlignCenter, letter);
}

} // namespace

namespace ToolIcons {

QIcon newProtocol() {
    return drawIcon([](QPainter& painter) { drawPage(painter, Qt::white); });
}

QIcon open() {
    return drawIcon([](QPainter& painter) {
        painter.setPen(QPen(QColor(120, 90, 20), 1.5));
        painter.setBrush(QColor(240, 200, 80));
        painter.drawRect(QRectF(3, 9, 24, 18));
        painter.drawRect(QRectF(3, 6, 10, 4));
        painter.setBrush(QColor(250, 220, 120));
        painter.drawPolygon(
            QPolygonF({QPointF(7, 14), QPointF(30, 14), QPointF(26, 27), QPointF(3, 27)}));
    });
}

QIcon save() {
    return drawIcon([](QPainter& painter) {
        painter.setPen(QPen(QColor(20, 30, 80), 1.5));
        painter.setBrush(QColor(50, 80, 170));
        painter.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(9, 4, 14, 9));
        painter.setBrush(QColor(200, 200, 200));
        painter.drawRect(QRectF(8, 18, 16, 10));
    });
}

QIcon word() {
    return drawIcon([](QPainter& painter) {
        drawPage(painter, Qt::white);
        drawLetter(painter, QStringLiteral("W"), QColor(40, 90, 180));
    });
}

QIcon excel() {
    return drawIcon([](QPainter& painter) {
        drawPage(painter, Qt::white);
        painter.setPen(QPen(QColor(120, 160, 120), 1));
        // Gives four lines, at y 13, 17, 21 and 25; they start at x 19, just right of the badge's
        // edge at 18.
        for (int y = 13; y <= 25; y += 4)
            painter.drawLine(QPointF(19, y), QPointF(25, y));
        drawLetter(painter, QStringLiteral("X"), QColor(30, 120, 60));
    });
}

QIcon deleteFile() {
    return drawIcon([](QPainter& painter) {
        drawPage(painter, Qt::white);
        painter.setPen(QPen(QColor(200, 20, 20), 3.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(10, 12), QPointF(24, 26));
        painter.drawLine(QPointF(24, 12), QPointF(10, 26));
    });
}

QIcon resumeRun() {
    return drawIcon([](QPainter& painter) {
        painter.setPen(QPen(QColor(30, 30, 30), 1.5));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(4, 4, 24, 24));
        painter.setPen(QPen(QColor(30, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(16, 16), QPointF(16, 8));
        painter.drawLine(QPointF(16, 16), QPointF(22, 16));
        painter.setPen(QPen(QColor(0, 140, 0), 3, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: 480
        // starts at 30 degrees and 1920 sweeps 120, ending at 150, so the arc passes over the top.
        painter.drawArc(QRectF(1, 1, 30, 30), 30 * 16, 120 * 16);
    });
}

} // namespace ToolIcons
