/*
 * Fills the audience window from a model it only reads: digit widgets show the time, while the
 * separators and the two text lines are painted on the window itself. The constructor and a change
 * of look run the same chain: applyLook() sets the colours, applyLayout() computes layout_ and
 * places the digits, showFaces() gives them their values. A tick takes the last step alone.
 * paintEvent() records in paintedLit_ how each separator was drawn, and showFaces() compares
 * against that record. The model is held by reference, so it must outlive the window.
 */
#include "display/ScoreboardWindow.h"

#include "controls/PaintNow.h"
#include "controls/TDigit.h"

#include <QAction>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

namespace {

constexpr QSize startSize(960, 540);

} // namespace

ScoreboardWindow::ScoreboardWindow(const ScoreboardModel& model) : model_(model) {
    setObjectName(QStringLiteral("Anzeigetafel"));
    setWindowTitle(QStringLiteral("Anzeigetafel"));
    setMinimumSize(minimumBoardSize);
    resize(startSize);
    setAutoFillBackground(true);
    for (TDigit*& digit : digits_)
        digit = new TDigit(this);

    // A shortcut works only for an action that has been added to a widget, so both actions go to
    // the window although no menu shows them.
    auto* fullScreen = new QAction(QStringLiteral("Vollbild"), this);
    fullScreen->setShortcut(QKeySequence(Qt::Key_F11));
    connect(fullScreen, &QAction::triggered, this, &ScoreboardWindow::toggleFullScreen);
    addAction(fullScreen);
    auto* leaveFullScreen = new QAction(this);
    leaveFullScreen->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(leaveFullScreen, &QAction::triggered, this, [this] {
        // Without this test Escape would put a normal window into full screen.
        if (isFullScreen())
            toggleFullScreen();
    });
    addAction(leaveFullScreen);

    applyLook();
    applyLayout();
    showFaces();
}

void ScoreboardWindow::showOn(QScreen* screen) {
    if (screen != nullptr && screen != this->screen()) {
        const bool full = isFullScreen();
        // Full screen is left first, so that resize() and move() below act on the normal geometry.
        if (full)
            showNormal();
        setScreen(screen);
        const QRect available = screen->availableGeometry();
        resize(size().boundedTo(available.size()));
        // Centres the board: 960 × 540 on an available area of 1920 × 1080 starting at (1920, 0)
        // gives (2879, 539) − (479, 269) = (2400, 270).
        move(available.center() - rect().center());
        if (full) {
            showFullScreen();
            return;
        }
    }
    // show() alone would leave a minimised window minimised.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void ScoreboardWindow::toggleFullScreen() {
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

void ScoreboardWindow::modelChanged(ScoreboardModel::Change change) {
    switch (change) {
    case ScoreboardModel::Change::Time:
        showFaces();
        return;
    case ScoreboardModel::Change::Look:
        applyLook();
        applyLayout();
        showFaces();
        update();
        return;
    case ScoreboardModel::Change::Entrants:
        update(layout_.onCourseLine.united(layout_.finisherLine));
        return;
    }
}

void ScoreboardWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyLayout();
}

// Both colours of a digit become the window's here, so showFaces() has to follow to bring back the
// lit or dimmed colour.
void ScoreboardWindow::applyLook() {
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Colors::toQColor(model_.colors().window));
    setPalette(colors);
    for (TDigit* digit : digits_) {
        digit->setColorOff(model_.colors().window);
        digit->setColor(model_.colors().window);
    }
}

void ScoreboardWindow::applyLayout() {
    layout_ = LayOutScoreboard(size(), model_.visibleDigits());
    for (std::size_t i = 0; i < digits_.size(); ++i) {
        TDigit* digit = digits_[i];
        // The layout decides how many digits are seen: if it holds six places, digits_[6] and
        // digits_[7] are hidden and keep their old geometry.
        const bool shown = i < layout_.digits.size();
        if (shown) {
            digit->setGeometry(layout_.digits[i]);
            digit->setThickness(layout_.thickness);
            digit->setSeparation(layout_.separation);
        }
        digit->setVisible(shown);
    }
    // The separators and texts belong to the window, not to the digit widgets, so they need a
    // repaint of their own at the new places.
    update();
}

// Painted at once, as the main display paints its digits: a tick changes one or two
// digits, and the way through a posted update would cost more than their copy.
void ScoreboardWindow::showFaces() {
    const MainTimeFaces& faces = model_.faces();
    std::array<TDigit*, 8> changed{};
    std::size_t changedCount = 0;
    for (std::size_t i = 0; i < digits_.size(); ++i) {
        const TColor colorOn = faces.lit[i] ? model_.colors().digit : model_.colors().dimDigit;
        // changeFace() stands before the visibility test so that hidden digits are given their
        // value too; only visible ones that look different are collected for painting.
        if (digits_[i]->changeFace(faces.values[i], colorOn).looksDifferent &&
            digits_[i]->isVisible())
            changed[changedCount++] = digits_[i];
    }
    const std::span<TDigit* const> toPaint(changed.data(), changedCount);
    // If the direct painting reports failure, the digits fall back to a posted update, so the new
    // faces still appear.
    if (!toPaint.empty() && !PaintDigitsNow(toPaint))
        for (TDigit* digit : toPaint)
            digit->update();
    for (const BoardSeparator& separator : layout_.separators) {
        const auto before = static_cast<std::size_t>(separator.digitBefore);
        // Compared with the last painted state, not the last tick: until the paint event arrives,
        // further ticks ask again, and Qt merges the requests.
        if (paintedLit_[before] != faces.lit[before])
            update(separator.place);
    }
}

QColor ScoreboardWindow::faceColor(int digit) const {
    const bool lit = model_.faces().lit[static_cast<std::size_t>(digit)];
    return Colors::toQColor(lit ? model_.colors().digit : model_.colors().dimDigit);
}

void ScoreboardWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const BoardSeparator& separator : layout_.separators) {
        // A separator outside the region would be clipped away; recording it in paintedLit_ all
        // the same would make showFaces() miss a repaint it still needs.
        if (!event->region().intersects(separator.place))
            continue;
        paintSeparator(painter, separator);
        paintedLit_[static_cast<std::size_t>(separator.digitBefore)] =
            model_.faces().lit[static_cast<std::size_t>(separator.digitBefore)];
    }
    paintLine(painter, layout_.onCourseLine, model_.onCourseText());
    paintLine(painter, layout_.finisherLine, model_.finisherText());
}

// Square dots as thick as a segment: ":" two of them, "." one on the base line, ","
// one with a tail below it.
void ScoreboardWindow::paintSeparator(QPainter& painter, const BoardSeparator& separator) const {
    const QRect& place = separator.place;
    // At least 2 pixels, so that dots survive in a tiny window: a thickness of 10 gives 15, a
    // thickness of 1 would give 1 and is raised to 2.
    const int dot = std::max(2, layout_.thickness * 3 / 2);
    const int x = place.center().x() - dot / 2;
    const QColor color = faceColor(separator.digitBefore);
    if (separator.symbol == u':') {
        // The dots are centred at one and two thirds of the height: with a height of 90 and a dot
        // of 15 their tops lie 23 and 53 below the top of the place.
        painter.fillRect(QRect(x, place.top() + place.height() / 3 - dot / 2, dot, dot), color);
        painter.fillRect(QRect(x, place.top() + place.height() * 2 / 3 - dot / 2, dot, dot), color);
        return;
    }
    const QRect base(x, place.bottom() - dot - layout_.thickness / 2, dot, dot);
    painter.fillRect(base, color);
    if (separator.symbol == u',') {
        const QPolygon tail({base.bottomRight(), QPoint(base.right(), base.bottom() + dot),
                             QPoint(base.left() - dot / 3, base.bottom() + dot * 3 / 2)});
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(tail);
    }
}

// As large as the line allows, smaller when the text would not fit its width.
void ScoreboardWindow::paintLine(QPainter& painter, const QRect& line, const QString& text) const {
    if (text.isEmpty())
        return;
    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(layout_.textPixelSize);
    const int advance = QFontMetrics(font).horizontalAdvance(text);
    // The width is measured at full size and the font scaled in proportion: 40 pixels with an
    // advance of 1200 on a line of 900 become 30. Below 6 pixels it shrinks no further.
    if (advance > line.width())
        font.setPixelSize(std::max(6, layout_.textPixelSize * line.width() / advance));
    painter.setFont(font);
    painter.setPen(Colors::toQColor(model_.colors().digit));
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text);
}
