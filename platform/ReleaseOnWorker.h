#pragma once

#include <QtConcurrent/QtConcurrentRun>
#include <utility>

// Hands a large value that is no longer needed to a worker of Qt's pool to be destroyed
// there: freeing the texts of a large race's results costs the GUI thread as much as
// taking them in.
template <typename Value> void ReleaseOnWorker(Value&& value) {
    (void)QtConcurrent::run([released = std::forward<Value>(value)] { (void)released; });
}
