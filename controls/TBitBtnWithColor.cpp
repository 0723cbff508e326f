/*
 * Paints a push button by hand and turns its clicks into what its kind calls for. Setters of the
 * look store a value and schedule a repaint; PaintButton then draws edge, face, glyph and caption
 * in that order, passing one rectangle from step to step. A click ends in runKindAction, which
 * asks for help, closes the window or ends the dialog. The stored kind is only a claim that kind()
 * checks against roles and glyph, so behaviour goes by kind(), not kind_.
 */
#include "controls/TBitBtnWithColor.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <algorithm>

namespace {

// Qt widgets carry no help context; a form declares one with this property.
constexpr const char* helpContextProperty = "helpContext";

// Starts at the widget itself and climbs through its parents, so the nearest declaration wins. An
// unset property converts to 0, which therefore means that none was found.
int helpContextAbove(const QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (const int context = widget->property(helpContextProperty).toInt(); context != 0)
            return context;
    }
    return 0;
}

void drawBevel(QPainter& painter, const QRect& rect, QColor topLeft, QColor bottomRight) {
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
    // Drawn last, the bottom and right lines own the corners they share with the other two: top
    // right and bottom left end up in `bottomRight`.
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
}

void drawOutline(QPainter& painter, const QRect& rect, QColor color) {
    painter.setPen(color);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen covers one pixel more than the size given: 74 x 24 is passed on to outline
    // 75 x 25.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

} // namespace

TBitBtnWithColor::TBitBtnWithColor(QWidget* parent) : QPushButton(parent) {
    // The face and edge cover every pixel, so the background need not be cleared.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(this, &QAbstractButton::clicked, this, &TBitBtnWithColor::runKindAction);
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // A default button's look depends on focus elsewhere in the window, which its own focus
        // events would not report.
        connect(application, &QApplication::focusChanged, this,
                &TBitBtnWithColor::refreshActiveState);
    }
}

void TBitBtnWithColor::setColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    // Assigning the glyph again drops the images built on the old face.
    glyph_.setGlyphBitmap(QImage(glyph_.glyphBitmap()));
    glyphSetByUser_ = true;
    update();
}

// Checked on reading, so that a role changed through the base class, as by setDefault(), need not
// tell the kind. Once seen, the drop to bkCustom is stored, and putting the old role back does not
// undo it. The caption is not compared: a bkOK button with another text stays bkOK.
TBitBtnWithColorKind TBitBtnWithColor::kind() const {
    if (kind_ != bkCustom) {
        const TBitBtnWithColorKindRoles roles = kindRoles(kind_);
        if (glyphSetByUser_ || isDefault() != roles.isDefault || cancel_ != roles.isCancel ||
            modalResult_ != roles.modalResult) {
            kind_ = bkCustom;
        }
    }
    return kind_;
}

void TBitBtnWithColor::setKind(TBitBtnWithColorKind kind) {
    if (kind == kind_)
        return;
    // bkCustom leaves everything else as it is; the other kinds overwrite the caption too, so a
    // form's own text has to be set after the kind.
    if (kind != bkCustom) {
        const TBitBtnWithColorKindRoles roles = kindRoles(kind);
        setDefault(roles.isDefault);
        setCancel(roles.isCancel);
        setText(standardCaption(kind));
        setModalResult(roles.modalResult);
        glyph_.setGlyphBitmap(KindGlyph(kind));
        setNumGlyphs(2);
        // This glyph belongs to the kind; with the flag left set, kind() would answer bkCustom.
        glyphSetByUser_ = false;
    }
    kind_ = kind;
    update();
}

void TBitBtnWithColor::setButtonLayout(TButtonLayout layout) {
    if (layout == layout_)
        return;
    layout_ = layout;
    update();
}

void TBitBtnWithColor::setButtonStyle(TButtonStyle style) {
    if (style == style_)
        return;
    style_ = style;
    update();
}

void TBitBtnWithColor::setMargin(int margin) {
    if (margin == margin_ || margin < -1)
        return;
    margin_ = margin;
    update();
}

void TBitBtnWithColor::setSpacing(int spacing) {
    if (spacing == spacing_)
        return;
    spacing_ = spacing;
    update();
}

void TBitBtnWithColor::setNumGlyphs(int numGlyphs) {
    // A count below one would divide the glyph into nothing; it is ignored.
    if (numGlyphs < 1)
        return;
    numGlyphs = std::min(numGlyphs, 4);
    if (numGlyphs == glyph_.numGlyphs())
        return;
    glyph_.setNumGlyphs(numGlyphs);
    update();
}

void TBitBtnWithColor::setGlyph(const QImage& glyph) {
    glyph_.setGlyphBitmap(glyph);
    glyphSetByUser_ = true;
    update();
}

// The shortcut is made on the first true and then only switched on and off, so repeated calls do
// not stack a second Escape on the button.
void TBitBtnWithColor::setCancel(bool cancel) {
    cancel_ = cancel;
    if (cancel && cancelShortcut_ == nullptr) {
        cancelShortcut_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        cancelShortcut_->setContext(Qt::WindowShortcut);
        connect(cancelShortcut_, &QShortcut::activated, this, &QAbstractButton::click);
    }
    if (cancelShortcut_ != nullptr)
        cancelShortcut_->setEnabled(cancel);
}

void TBitBtnWithColor::runKindAction() {
    switch (kind()) {
    case bkHelp:
        if (const int context = helpContextAbove(this); context != 0) {
            emit helpContextRequested(context);
            return;
        }
        // Without a context above, a help button does nothing: kind() answers bkHelp only while
        // the modal result is mrNone, so the test below fails. The same holds for a bkClose button
        // that is its own window.
        break;
    case bkClose:
        if (QWidget* form = window(); form != this) {
            form->close();
            return;
        }
        break;
    default:
        break;
    }
    if (modalResult_ != ModalResults::mrNone) {
        if (auto* dialog = qobject_cast<QDialog*>(window()))
            dialog->done(modalResult_);
    }
}

void TBitBtnWithColor::mousePressEvent(QMouseEvent* event) {
    // The base class first, so that a handler which disables the button finds it
    // already down and Qt releases it again.
    QPushButton::mousePressEvent(event);
    // QAbstractButton ignores presses other than the left button's; accepting them keeps them from
    // going on to the parent.
    event->accept();
    emit mouseDown(event->button());
}

bool TBitBtnWithColor::computeActive() const {
    if (hasFocus())
        return true;
    // A default button stands in for a focused control that is no push button.
    const QWidget* focus = QApplication::focusWidget();
    // Active with the focus in a text field of the same window; not with it on another push
    // button, in another window or nowhere.
    return isDefault() && focus != nullptr && focus->window() == window() &&
           qobject_cast<const QPushButton*>(focus) == nullptr;
}

void TBitBtnWithColor::refreshActiveState() {
    const bool active = computeActive();
    if (active == active_)
        return;
    active_ = active;
    repaint();
}

void TBitBtnWithColor::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    PaintButton(painter);
}

void TBitBtnWithColor::PaintButton(QPainter& painter) {
    // Worked out afresh, since a change of the default role need not come with a focus change.
    active_ = computeActive();
    const bool pressed = isDown();
    const GlyphState state = !isEnabled() ? gsDisabled : pressed ? gsDown : gsUp;
    const QColor face = Colors::toQColor(color_);

    QRect rect = this->rect();
    if (active_ || hasFocus()) {
        drawOutline(painter, rect, palette().color(QPalette::WindowText));
        rect.adjust(1, 1, -1, -1);
    }
    // Comes back with `rect` reduced to the room inside the edge: a raised, inactive 75 x 25
    // button keeps 69 x 19 for its content, an active one gets 73 x 23 below.
    drawFaceAndEdge(painter, rect, pressed, face);
    // An active button places glyph and caption in the whole button, not inside the edge.
    if (active_)
        rect = this->rect().adjusted(1, 1, -1, -1);

    painter.setFont(font());
    if (pressed)
        rect.translate(1, 1);
    const QString caption = text();
    const GlyphTextLayout placed =
        glyph_.LayoutGlyphAndText(rect, caption, fontMetrics(), layout_, margin_, spacing_);
    glyph_.DrawGlyph(painter, placed.glyphPos, state, face);
    TButtonGlyph::DrawCaption(painter, caption, placed.textBounds, state,
                              palette().color(QPalette::ButtonText));

    if (active_)
        drawFocusRect(painter);
}

// Covers every pixel of the `rect` passed in, as the opaque paint attribute demands. Pressed, the
// face over a dark area leaves a flat one-pixel frame; raised, two nested bevels take a pixel
// each, and the last inset keeps a pixel of face around the content.
void TBitBtnWithColor::drawFaceAndEdge(QPainter& painter, QRect& rect, bool pressed,
                                       QColor face) const {
    if (pressed) {
        painter.fillRect(rect, palette().color(QPalette::Dark));
        rect.adjust(1, 1, -1, -1);
        painter.fillRect(rect, face);
        return;
    }
    const QPalette& colors = palette();
    drawBevel(painter, rect, colors.color(QPalette::Midlight), colors.color(QPalette::Shadow));
    rect.adjust(1, 1, -1, -1);
    drawBevel(painter, rect, colors.color(QPalette::Light), colors.color(QPalette::Dark));
    rect.adjust(1, 1, -1, -1);
    painter.fillRect(rect, face);
    rect.adjust(1, 1, -1, -1);
}

void TBitBtnWithColor::drawFocusRect(QPainter& painter) const {
    // Every other pixel of the outline, on the checkerboard the platform uses, so
    // the corners are always dotted; a dashed pen would start its pattern anywhere.
    const QRect focusRect = rect().adjusted(4, 4, -4, -4);
    // With the corner at (4, 4) the parity is 0: (4, 4) and (6, 4) get a dot, (5, 4) does not.
    const int parity = (focusRect.left() + focusRect.top()) % 2;
    QList<QPoint> dots;
    const auto dot = [&](int x, int y) {
        if ((x + y) % 2 == parity)
            dots.append({x, y});
    };
    for (int x = focusRect.left(); x <= focusRect.right(); ++x) {
        dot(x, focusRect.top());
        dot(x, focusRect.bottom());
    }
    // The rows above have dealt with the corners, so the columns stay one pixel inside.
    for (int y = focusRect.top() + 1; y < focusRect.bottom(); ++y) {
        dot(focusRect.left(), y);
        dot(focusRect.right(), y);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawPoints(dots.constData(), static_cast<int>(dots.size()));
}
