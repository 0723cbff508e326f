#include "controls/PaintNow.h"

#include "controls/TDigit.h"

#include <QBackingStore>
#include <QPainter>
#include <QRegion>
#include <QWindow>

namespace {

// The window's backing store when it holds what is on the screen and may be painted
// into now, else null.
QBackingStore* paintableStore(QWidget& window) {
    QBackingStore* store = window.backingStore();
    const QWindow* handle = window.windowHandle();
    if (store == nullptr || handle == nullptr || !handle->isExposed() || !window.updatesEnabled() ||
        store->size() != window.size())
        return nullptr;
    return store;
}

// Whether a visible widget stacked above `widget` among its siblings overlaps `area`,
// given in their parent's coordinates.
bool coveredBySibling(const QWidget& widget, const QRect& area) {
    const QObjectList& siblings = widget.parentWidget()->children();
    for (auto above = siblings.indexOf(&widget) + 1; above < siblings.size(); ++above) {
        // A window has many children that are no widgets (timers, actions, models):
        // the flag is read at once where a cast would walk the class tree.
        if (!siblings.at(above)->isWidgetType())
            continue;
        const auto* sibling = static_cast<const QWidget*>(siblings.at(above));
        if (!sibling->isWindow() && sibling->isVisible() && sibling->geometry().intersects(area))
            return true;
    }
    return false;
}

// Shown whole: inside each of its parents and under none of the widgets stacked above
// it or above one of its parents.
bool wholeOnScreen(const QWidget& widget) {
    if (!widget.isVisible() || !widget.updatesEnabled())
        return false;
    QRect area = widget.geometry();
    for (const QWidget* w = &widget; !w->isWindow(); w = w->parentWidget()) {
        const QWidget& parent = *w->parentWidget();
        if (!parent.rect().contains(area) || coveredBySibling(*w, area))
            return false;
        area.translate(parent.pos());
    }
    return true;
}

} // namespace

bool PaintDigitsNow(std::span<TDigit* const> digits) {
    if (digits.empty())
        return true;
    QWidget& window = *digits.front()->window();
    QBackingStore* store = paintableStore(window);
    if (store == nullptr)
        return false;

    QRegion region;
    for (const TDigit* digit : digits) {
        if (digit->window() != &window || !wholeOnScreen(*digit))
            return false;
        region += QRect(digit->mapTo(&window, QPoint(0, 0)), digit->size());
    }

    store->beginPaint(region);
    {
        QPainter painter(store->paintDevice());
        for (TDigit* digit : digits)
            painter.drawPixmap(digit->mapTo(&window, QPoint(0, 0)), digit->face());
    }
    store->endPaint();
    store->flush(region);
    return true;
}
