#pragma once

#include <QWidget>

// A round 16 x 16 indicator lamp, lit in red or green, or dark grey when what it
// watches is not there at all. It reports a left click (press and release inside)
// through clicked().
class TLed : public QWidget {
    Q_OBJECT

public:
    enum class LedColor { Red, Green, Off };

    static constexpr int ledSize = 16;

    explicit TLed(QWidget* parent = nullptr);

    LedColor ledColor() const { return ledColor_; }
    void setLedColor(LedColor color);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    LedColor ledColor_ = LedColor::Red;
    bool leftPressed_ = false;
};
