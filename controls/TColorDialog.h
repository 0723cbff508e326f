#pragma once

#include "controls/ColorConversion.h"

#include <QObject>

class QColorDialog;
class QWidget;

// The colour selection. It opens with the colour last confirmed in it (black before
// the first use), whichever control it served then, and remembers a new colour
// only when the user confirms it.
class TColorDialog : public QObject {
    Q_OBJECT
public:
    explicit TColorDialog(QWidget* parent);

    // Shows the selection modally; true when the user confirmed a colour.
    bool Execute();
    TColor Color() const { return color_; }

private:
    QColorDialog* dialog_;
    TColor color_ = Colors::clBlack;
};
