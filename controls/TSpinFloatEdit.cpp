#include "controls/TSpinFloatEdit.h"

TSpinFloatEdit::TSpinFloatEdit(QWidget* parent) : QDoubleSpinBox(parent) {
    setRange(0.0, 600.0);
    setSingleStep(0.1);
    setDecimals(1);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The value changes only when the entry is finished, so a half-typed number
    // never counts and nonsense falls back to the value from before the entry.
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

QValidator::State TSpinFloatEdit::validate(QString& text, int& position) const {
    const QValidator::State state = QDoubleSpinBox::validate(text, position);
    return state == QValidator::Invalid ? QValidator::Intermediate : state;
}
