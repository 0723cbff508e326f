#pragma once

#include <QDoubleSpinBox>

// A decimal spin box: 0 to 600 in steps of 0.1, shown with one decimal in the
// locale's decimal separator. A written value is held to the range and rounded to
// the decimal shown, so value() reads back what the user sees. Typed text counts
// only when the user leaves the box or presses Enter; text that is no number in
// the range then gives way to the value the box had when the user entered it.
class TSpinFloatEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit TSpinFloatEdit(QWidget* parent = nullptr);

    // Lets anything be typed: a key is never refused, the whole entry is judged
    // when it ends.
    QValidator::State validate(QString& text, int& position) const override;
};
