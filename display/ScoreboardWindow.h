#pragma once

#include "display/ScoreboardLayout.h"
#include "display/ScoreboardModel.h"

#include <QWidget>
#include <array>

class QScreen;
class TDigit;

// "Anzeigetafel": the audience's window for a projector or a second screen. It paints
// what its model holds, the digits scaled to the window at any size and aspect,
// full screen with F11 (and back with F11 or Escape).
class ScoreboardWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize minimumBoardSize{320, 180};

    explicit ScoreboardWindow(const ScoreboardModel& model);

    // Shows the board on that screen (the one it is on when null), in front; a board
    // that was full screen is full screen there too.
    void showOn(QScreen* screen);
    void toggleFullScreen();

    // Follows the model: a tick sets the digits, a change of the look or the texts
    // repaints the board.
    void modelChanged(ScoreboardModel::Change change);

    const std::array<TDigit*, 8>& digits() const { return digits_; }
    const ScoreboardLayout& boardLayout() const { return layout_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyLayout();
    void applyLook();
    void showFaces();
    void paintSeparator(class QPainter& painter, const BoardSeparator& separator) const;
    void paintLine(QPainter& painter, const QRect& line, const QString& text) const;
    QColor faceColor(int digit) const;

    const ScoreboardModel& model_;
    std::array<TDigit*, 8> digits_{};
    ScoreboardLayout layout_;
    // What the separators were last painted with, so that a tick repaints them only
    // when the digit before them turns lit or dimmed.
    std::array<bool, 8> paintedLit_{};
};
