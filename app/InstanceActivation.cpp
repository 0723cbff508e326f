#include "app/InstanceActivation.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>
#include <utility>

namespace {

// One line each way: the request, and the answer once the window is in front.
const QByteArray request = "front\n";
const QByteArray done = "ok\n";

} // namespace

QString ActivationSocketName(const QString& backupPath) {
    const QByteArray file = QFileInfo(backupPath).absoluteFilePath().toUtf8();
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex())
            .left(24);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(folder).filePath(QStringLiteral("kronalt-%1").arg(key));
}

ActivationServer::ActivationServer(const QString& socketName, std::function<void()> bringToFront,
                                   QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), bringToFront_(std::move(bringToFront)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketName) &&
        server_->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(socketName);
        server_->listen(socketName);
    }
    connect(server_, &QLocalServer::newConnection, this, &ActivationServer::answer);
}

bool ActivationServer::isListening() const {
    return server_->isListening();
}

void ActivationServer::answer() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == request) {
                bringToFront_();
                socket->write(done);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

bool ActivateRunningInstance(const QString& socketName, std::chrono::milliseconds timeout) {
    const int milliseconds = static_cast<int>(timeout.count());
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(milliseconds))
        return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(milliseconds))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(milliseconds))
            return false;
    return socket.readLine() == done;
}

void BringWindowToFront(QWidget& window) {
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        dialog->activateWindow();
    }
}
