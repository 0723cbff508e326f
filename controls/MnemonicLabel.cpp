/*
 * Measures and paints the label's text with the same flags, so the size hint fits what is drawn:
 * one line, with the "&" shown as an underline.
 */
#include "controls/MnemonicLabel.h"

#include <QPainter>
#include <QStyle>

namespace {

constexpr int textFlags = Qt::TextShowMnemonic | Qt::TextSingleLine;

} // namespace

QSize MnemonicLabel::sizeHint() const {
    const QSize textSize = fontMetrics().size(textFlags, text());
    const QMargins margins = contentsMargins();
    return textSize.grownBy(margins);
}

void MnemonicLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()) | textFlags,
                          palette(), isEnabled(), text(), foregroundRole());
}
