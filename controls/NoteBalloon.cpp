/*
 * Shows a note as a child widget of the window, placed by its anchor and hidden by a single-shot
 * timer. The constructor sets the look and the timer once; each showAt sizes, places and restarts.
 */
#include "controls/NoteBalloon.h"

#include <algorithm>

namespace {

constexpr int widest = 360;
constexpr int gap = 2;

} // namespace

NoteBalloon::NoteBalloon(QWidget* window) : QLabel(window) {
    setObjectName(QStringLiteral("NoteBalloon"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(4);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The colours of the desktop's tooltips, which is what the note stands in for.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    hide();
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(shownFor);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

// Above: below the mode lamp stand the run buttons, which must stay free.
void NoteBalloon::showAt(const QWidget& anchor, const QString& text) {
    setText(text);
    // The parent is needed here, so the note must have been given a window.
    const QWidget& window = *parentWidget();
    setFixedWidth(std::min(widest, window.width()));
    // The width must be fixed first, because the wrapped height depends on it.
    setFixedHeight(heightForWidth(width()));
    const QPoint anchorTop = anchor.mapTo(&window, QPoint(0, 0));
    // An anchor at 10 and a note 30 high give 10 - 2 - 30 = -22, so the note goes below.
    const int above = anchorTop.y() - gap - height();
    const int top = above >= 0 ? above : anchorTop.y() + anchor.height() + gap;
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    move(std::clamp(anchorTop.x(), 0, std::max(0, window.width() - width())),
         std::clamp(top, 0, std::max(0, window.height() - height())));
    show();
    raise();
    // Starting a running timer begins the full time anew.
    hideTimer_.start();
}
