#pragma once

#include "controls/ButtonGlyph.h"
#include "controls/ColorConversion.h"
#include "controls/TBitBtnWithColorKind.h"

#include <QPushButton>

class QShortcut;

// A push button that paints its own face in any colour, with an optional glyph
// beside the caption and the standard kinds (OK, Cancel, Help ...) that bring
// their glyph, caption, modal result and default or cancel role.
//
// QPushButton still supplies clicking, focus and the default role (isDefault /
// setDefault); everything visible is drawn here, so no style can override the
// colour.
class TBitBtnWithColor : public QPushButton {
    Q_OBJECT
public:
    explicit TBitBtnWithColor(QWidget* parent = nullptr);

    TColor color() const { return color_; }
    void setColor(TColor color);

    // Reads bkCustom once the roles or the glyph no longer match the kind.
    TBitBtnWithColorKind kind() const;
    void setKind(TBitBtnWithColorKind kind);

    // Named apart from QWidget::layout() and QWidget::style().
    TButtonLayout buttonLayout() const { return layout_; }
    void setButtonLayout(TButtonLayout layout);
    TButtonStyle buttonStyle() const { return style_; }
    void setButtonStyle(TButtonStyle style);

    // Pixels from the edge to the glyph; -1 centres glyph and caption.
    int margin() const { return margin_; }
    void setMargin(int margin);
    // Pixels between glyph and caption; -1 spreads the free room evenly.
    int spacing() const { return spacing_; }
    void setSpacing(int spacing);

    // Images side by side in the glyph: up, disabled, down, exclusive (1 to 4).
    int numGlyphs() const { return glyph_.numGlyphs(); }
    void setNumGlyphs(int numGlyphs);
    const QImage& glyph() const { return glyph_.glyphBitmap(); }
    void setGlyph(const QImage& glyph);

    // Escape anywhere in the window clicks a cancel button.
    bool isCancel() const { return cancel_; }
    void setCancel(bool cancel);
    // A non-zero result closes the dialog the button is on with that result.
    int modalResult() const { return modalResult_; }
    void setModalResult(int modalResult) { modalResult_ = modalResult; }

    const TButtonGlyph& buttonGlyph() const { return glyph_; }

signals:
    // A press of any mouse button; the run commands act on the press, not the click.
    void mouseDown(Qt::MouseButton button);
    // A bkHelp button was clicked below a widget whose dynamic property
    // "helpContext" holds a non-zero help context.
    void helpContextRequested(int helpContext);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void PaintButton(QPainter& painter);
    void drawFaceAndEdge(QPainter& painter, QRect& rect, bool pressed, QColor face) const;
    void drawFocusRect(QPainter& painter) const;
    void runKindAction();
    bool computeActive() const;
    void refreshActiveState();

    TButtonGlyph glyph_;
    TColor color_ = Colors::clBtnFace;
    mutable TBitBtnWithColorKind kind_ = bkCustom;
    TButtonLayout layout_ = blGlyphLeft;
    TButtonStyle style_ = bsAutoDetect;
    int margin_ = -1;
    int spacing_ = 4;
    int modalResult_ = ModalResults::mrNone;
    bool cancel_ = false;
    bool glyphSetByUser_ = false;
    bool active_ = false;
    QShortcut* cancelShortcut_ = nullptr;
};
