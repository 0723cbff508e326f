#pragma once

#include <span>

class TDigit;

// Paints digits of one window straight into the window's backing store and puts them
// on the screen in one flush. A running clock changes a digit every 10 ms; through
// QWidget::repaint() each tick also travels the window's update request, the paint
// event and a painter set up from the widget, which together cost more than the copy
// of the digit's picture itself.
//
// The screen shows the same as after a repaint: a digit paints every pixel of its
// rectangle from its picture, so where no other widget covers or clips it, Qt would
// put exactly that picture there. Returns false and paints nothing when that is not
// so for every digit, or when the window cannot be painted now (not exposed, updates
// off, a resize not painted yet); the caller then repaints the usual way.
bool PaintDigitsNow(std::span<TDigit* const> digits);
