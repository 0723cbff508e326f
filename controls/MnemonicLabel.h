#pragma once

#include <QLabel>

// A label whose "&" marks the underlined letter of a keyboard command, without
// a buddy control to focus: the mode label names its Alt key this way.
class MnemonicLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
