#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

// Answers the next modal dialog from inside its own event loop: once the dialog is
// up, the action runs on it (typically clicking one of its buttons).
template <typename Dialog> void whenModalShows(std::function<void(Dialog&)> action) {
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action, poll] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            action(*dialog);
            *poll = nullptr; // break the self-reference
            return;
        }
        QTimer::singleShot(1, *poll);
    };
    QTimer::singleShot(0, *poll);
}
