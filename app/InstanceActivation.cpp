/*
 * Lets a second start ask the running program to show its window, over a Unix stream socket whose
 * name comes from the backup file's path. On the server's side a notifier calls answer(), which
 * makes a Connection for each caller; that one collects the request, runs the callback, replies
 * and deletes itself. This needs a running event loop. The asking side has none and waits with
 * poll() between its steps.
 */
#include "app/InstanceActivation.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

// Plain local sockets rather than Qt's network module: the module and the libraries it
// brings would be loaded at every start for these two lines.

namespace {

// One line each way: the request, and the answer once the window is in front.
const QByteArray request = "front\n";
const QByteArray done = "ok\n";

std::optional<sockaddr_un> AddressOf(const QString& socketName) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketName);
    // A path as long as the array is refused too, because the closing zero needs a byte: with an
    // array of 108 bytes, 107 fit. The zero itself comes from the initialisation above.
    if (static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path))
        return std::nullopt;
    std::copy(path.begin(), path.end(), address.sun_path);
    return address;
}

const sockaddr* AsSocketAddress(const sockaddr_un& address) {
    return reinterpret_cast<const sockaddr*>(&address);
}

// Waits for the socket to become ready for `events`; false after the timeout.
bool WaitFor(int socket, short events, std::chrono::milliseconds timeout) {
    pollfd entry{.fd = socket, .events = events, .revents = 0};
    int ready = 0;
    do
        ready = ::poll(&entry, 1, static_cast<int>(timeout.count()));
    while (ready < 0 && errno == EINTR);
    // Also true when poll reports only an error or a hang-up; the send or recv that follows then
    // fails or finds the end.
    return ready > 0;
}

} // namespace

// One connection of a second start: the request is read as it comes, then answered.
class ActivationServer::Connection final : public QObject {
public:
    Connection(UniqueSocket socket, ActivationServer& server)
        : QObject(&server), socket_(std::move(socket)), server_(server),
          readable_(socket_.get(), QSocketNotifier::Read, this) {
        connect(&readable_, &QSocketNotifier::activated, this, &Connection::read);
    }

private:
    void read() {
        char buffer[64];
        const ssize_t got = ::recv(socket_.get(), buffer, sizeof(buffer), MSG_DONTWAIT);
        // Nothing to read after all, or a signal came: the notifier calls again.
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got > 0)
            received_.append(buffer, got);
        // Waits on only while the text can still become the request: "fro" waits, while a line
        // break, six bytes, a closed connection or an error ends the reading.
        if (got > 0 && !received_.contains('\n') && received_.size() < request.size())
            return;
        // The object lives until the event loop deletes it, and a closed connection stays
        // readable, so the notifier would keep firing.
        readable_.setEnabled(false);
        if (received_ == request) {
            // Called before the reply is sent, so "ok" means that the callback has returned.
            server_.bringToFront_();
            ::send(socket_.get(), done.constData(), static_cast<std::size_t>(done.size()),
                   MSG_DONTWAIT | MSG_NOSIGNAL);
        }
        deleteLater();
    }

    // Must stand before readable_, which takes its descriptor: members are destroyed in reverse,
    // so the notifier goes before the socket closes.
    UniqueSocket socket_;
    ActivationServer& server_;
    QSocketNotifier readable_;
    QByteArray received_;
};

QString ActivationSocketName(const QString& backupPath) {
    // Made absolute, so that starts from different folders get the same name. 24 digits of the
    // hash keep the name short however long the path is.
    const QByteArray file = QFileInfo(backupPath).absoluteFilePath().toUtf8();
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex())
            .left(24);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(folder).filePath(QStringLiteral("kronalt-%1").arg(key));
}

ActivationServer::ActivationServer(const QString& socketName, std::function<void()> bringToFront,
                                   QObject* parent)
    : QObject(parent), bringToFront_(std::move(bringToFront)) {
    const std::optional<sockaddr_un> address = AddressOf(socketName);
    if (!address)
        return;
    UniqueSocket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.isValid())
        return;
    // Only the program holding the backup file's lock gets here: a socket file that is
    // there was left by a killed program.
    ::unlink(address->sun_path);
    // The rights are narrowed before listen(), and until then no connection is accepted.
    if (::bind(socket.get(), AsSocketAddress(*address), sizeof(*address)) != 0 ||
        ::chmod(address->sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(socket.get(), 4) != 0)
        return;
    // Kept only once every step has worked; on an earlier return the descriptor is closed and
    // isListening() stays false.
    listening_ = std::move(socket);
    incoming_ = new QSocketNotifier(listening_.get(), QSocketNotifier::Read, this);
    connect(incoming_, &QSocketNotifier::activated, this, &ActivationServer::answer);
}

// Closing the socket leaves its file in the folder; the next server removes it before binding.
ActivationServer::~ActivationServer() = default;

bool ActivationServer::isListening() const {
    return listening_.isValid();
}

void ActivationServer::answer() {
    // Several callers may wait behind one notification. The listening socket does not block, so
    // accept4 fails once none is left and ends the loop.
    while (true) {
        UniqueSocket connection(
            ::accept4(listening_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!connection.isValid())
            return;
        new Connection(std::move(connection), *this);
    }
}

bool ActivateRunningInstance(const QString& socketName, std::chrono::milliseconds timeout) {
    const std::optional<sockaddr_un> address = AddressOf(socketName);
    if (!address)
        return false;
    const UniqueSocket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Fails at once when the file is missing or no program listens on it any more.
    if (!socket.isValid() ||
        ::connect(socket.get(), AsSocketAddress(*address), sizeof(*address)) != 0)
        return false;
    if (!WaitFor(socket.get(), POLLOUT, timeout) ||
        ::send(socket.get(), request.constData(), static_cast<std::size_t>(request.size()),
               MSG_NOSIGNAL) != request.size())
        return false;
    QByteArray answer;
    char buffer[16];
    // A stream may deliver the answer in pieces, "o" and then "k\n", so it is read up to the line
    // break. The timeout counts anew for each piece.
    while (!answer.contains('\n')) {
        if (!WaitFor(socket.get(), POLLIN, timeout))
            return false;
        const ssize_t got = ::recv(socket.get(), buffer, sizeof(buffer), 0);
        if (got <= 0)
            return false;
        answer.append(buffer, got);
    }
    return answer == done;
}

void BringWindowToFront(QWidget& window) {
    // Changes only these two flags, so a maximised window stays maximised.
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
    // Raised after the window, which would otherwise cover the dialog that blocks it.
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        dialog->activateWindow();
    }
}
