#pragma once

#include "web/LiveWebServer.h"

#include <QHostAddress>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

class LiveHttpServer;
class LivePageWindow;

// Runs the server on a thread of its own. The GUI thread's share of an update is a
// copy of shared data into a queue and, when the queue was empty, one posted event;
// the server takes every update queued since, numbers all their lines and builds one
// snapshot from the newest.
class ThreadedLiveWebServer final : public LiveWebServer {
public:
    ThreadedLiveWebServer(const TickCounter& ticks, const LiveWebLimits& limits);
    ~ThreadedLiveWebServer() override;

    QString listen(const QString& address, int port) override;
    int port() const override { return port_.load(); }
    QUrl pageUrl() const override;
    void publish(const LiveUpdate& update) override;
    int connectionCount() const override { return connectionCount_.load(); }
    QWidget* addressWindow(QWidget* parent) override;

private:
    void publishQueued();

    std::atomic<int> connectionCount_{0};
    std::atomic<int> port_{0};
    QHostAddress address_;
    // Lives on the thread; the server is made and deleted there, with everything it
    // makes inside.
    std::unique_ptr<QObject> context_;
    QThread thread_;
    LiveHttpServer* server_ = nullptr;
    QPointer<LivePageWindow> window_;
    QMutex queueLock_;
    std::vector<LiveUpdate> queue_;
};
