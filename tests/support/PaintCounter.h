#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <functional>

// Counts the paint events a widget receives, to tell a real repaint from a
// setter that correctly left the widget alone.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) : widget_(widget) { widget.installEventFilter(this); }
    ~PaintCounter() override { widget_.removeEventFilter(this); }

    int count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count_;
        return false;
    }

private:
    QWidget& widget_;
    int count_ = 0;
};

// Paints a shown widget receives because of `change`: pending paints are let
// through first, then everything the change scheduled is delivered and counted.
inline int paintsCausedBy(QWidget& widget, const std::function<void()>& change) {
    QCoreApplication::processEvents();
    const PaintCounter counter(widget);
    change();
    QCoreApplication::processEvents();
    return counter.count();
}
