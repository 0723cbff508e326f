/*
 * Bridges the calling thread and a server that lives on its own thread. Creating, starting,
 * stopping and deleting the server block the caller until that thread has done the work, so they
 * would deadlock if called from it. Updates instead pass through a locked queue and return at
 * once. The address and the window belong to the calling thread and have no lock.
 */
#include "web/ThreadedLiveWebServer.h"

#include "platform/IpAddressText.h"
#include "web/LiveHttpServer.h"
#include "web/LivePageWindow.h"
#include "web/PageAddress.h"

#include <QMutexLocker>

ThreadedLiveWebServer::ThreadedLiveWebServer(const TickCounter& ticks, const LiveWebLimits& limits)
    : context_(std::make_unique<QObject>()) {
    thread_.setObjectName(QStringLiteral("Webserver"));
    context_->moveToThread(&thread_);
    thread_.start();
    // Blocks because the lambda refers to the constructor's parameters, and because server_ must
    // be set before another method uses it.
    QMetaObject::invokeMethod(
        context_.get(), [&] { server_ = new LiveHttpServer(ticks, limits, connectionCount_); },
        Qt::BlockingQueuedConnection);
}

ThreadedLiveWebServer::~ThreadedLiveWebServer() {
    // The server is deleted on its own thread while the event loop still runs, so this must come
    // before quit.
    QMetaObject::invokeMethod(
        context_.get(), [server = server_] { delete server; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

QString ThreadedLiveWebServer::listen(const QString& addressText, int port) {
    const QHostAddress address(addressText);
    // A name or a typo never falls back to every address: the page would then be open
    // on networks the operator meant to keep it off. The server stops instead.
    if (!addressText.isEmpty() && (!IsIpAddressText(addressText) || address.isNull())) {
        // The empty text passes the check above, so this recursion goes one level deep; it also
        // resets the port and hides the window.
        listen(QString(), -1);
        return QStringLiteral("Die Live-Seite ist aus: „%1“ ist keine IP-Adresse.")
            .arg(addressText);
    }
    QString failure;
    int listening = 0;
    QMetaObject::invokeMethod(
        server_,
        [&] {
            if (port < 0)
                server_->stop();
            else
                failure = server_->start(address, port);
            // Read back from the server, since a requested port 0 becomes whichever free port it
            // got.
            listening = server_->port();
        },
        Qt::BlockingQueuedConnection);
    address_ = address;
    port_.store(listening);
    // The address window never shows an address the page is no longer served at.
    if (window_) {
        if (listening == 0)
            window_->hide();
        else
            window_->showAddress(pageUrl());
    }
    return failure;
}

QUrl ThreadedLiveWebServer::pageUrl() const {
    return PageAddress(address_, port_.load());
}

void ThreadedLiveWebServer::publish(const LiveUpdate& update) {
    bool wasEmpty = false;
    {
        QMutexLocker lock(&queueLock_);
        wasEmpty = queue_.empty();
        queue_.push_back(update);
    }
    // Only the update that finds the queue empty posts an event; those added before it runs are
    // sent along with it.
    if (wasEmpty)
        QMetaObject::invokeMethod(
            server_, [this] { publishQueued(); }, Qt::QueuedConnection);
}

// On the server's thread.
void ThreadedLiveWebServer::publishQueued() {
    std::vector<LiveUpdate> queued;
    {
        QMutexLocker lock(&queueLock_);
        // The swap keeps the lock short and leaves the queue empty, so the next publish posts a
        // new event.
        queued.swap(queue_);
    }
    if (queued.empty())
        return;
    QStringList lines;
    // Gathered before the newest update is moved from, so its lines come along too, in order: a,
    // then b and c, become a, b, c.
    for (const LiveUpdate& update : queued)
        lines += update.newLines;
    LiveUpdate merged = std::move(queued.back());
    merged.newLines = std::move(lines);
    server_->publish(merged);
}

QWidget* ThreadedLiveWebServer::addressWindow(QWidget* parent) {
    // The QPointer turns null when the window is deleted, for instance with its parent, and the
    // next call makes a new one.
    if (!window_)
        window_ = new LivePageWindow(parent);
    window_->showAddress(pageUrl());
    return window_;
}
