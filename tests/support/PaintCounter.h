#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <functional>

// Counts the paint events a widget receives, to tell a real repaint from a
// setter that correctly left the widget alone.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) : m_widget(widget) { widget.installEventFilter(this); }
    ~PaintCounter() override { m_widget.removeEventFilter(this); }

    int count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

private:
    QWidget& m_widget;
    int m_count = 0;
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
