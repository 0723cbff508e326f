#pragma once

#include <QLabel>
#include <QTimer>
#include <chrono>

// A short note at a control, inside the control's window: what a tooltip would say,
// for a request made by key as well as by click. A tooltip vanishes with the key's
// release or the click that asked for it; this stays for some seconds. It takes
// neither the focus nor a click, so the run's keys and buttons keep working.
class NoteBalloon final : public QLabel {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds shownFor{8000};

    // window: the widget the note is drawn in, the window's content.
    explicit NoteBalloon(QWidget* window);

    // Shows the text above the anchor, or below it where the window has no room
    // above, and always within the window.
    void showAt(const QWidget& anchor, const QString& text);

    const QTimer& hideTimer() const { return hideTimer_; }

private:
    QTimer hideTimer_;
};
