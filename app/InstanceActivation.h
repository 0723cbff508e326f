#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <unistd.h>
#include <utility>

class QSocketNotifier;
class QWidget;

// A second start of the program on the same backup file brings the running program's
// window to the front instead of only saying that it runs: the running program listens
// on a local socket, the second start asks there and ends.

// The socket for a backup file: in the user's runtime folder, which only the user can
// enter, and named after the backup file, so that a copy of the program on another
// backup file does not answer.
QString ActivationSocketName(const QString& backupPath);

// A socket's descriptor, closed with its owner.
class UniqueSocket {
public:
    explicit UniqueSocket(int descriptor = -1) : descriptor_(descriptor) {}
    UniqueSocket(UniqueSocket&& other) noexcept
        : descriptor_(std::exchange(other.descriptor_, -1)) {}
    UniqueSocket& operator=(UniqueSocket&& other) noexcept {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }
    ~UniqueSocket() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    int get() const { return descriptor_; }
    bool isValid() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

// The running program's side: brings its window to the front for each request.
class ActivationServer final : public QObject {
    Q_OBJECT
public:
    // Only the program that holds the backup file's lock listens: a socket left by a
    // killed program is taken over.
    ActivationServer(const QString& socketName, std::function<void()> bringToFront,
                     QObject* parent = nullptr);

    ~ActivationServer() override;

    bool isListening() const;

private:
    class Connection;
    void answer();

    const std::function<void()> bringToFront_;
    UniqueSocket listening_;
    QSocketNotifier* incoming_ = nullptr;
};

// The second start's side: true when the program listening under the name brought
// its window to the front within `timeout`.
bool ActivateRunningInstance(const QString& socketName, std::chrono::milliseconds timeout);

// Shows the window in front with the focus, restored when it was minimised; a modal
// dialog open over it comes along.
void BringWindowToFront(QWidget& window);
