#pragma once

#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A named pipe for tests of code that must never open one for reading: such an open
// waits for a writer, for good. A watcher opens the writing end as soon as a reader
// has the pipe open, which lets a waiting reader go on (it reads the end at once), and
// remembers that it had to: the test fails instead of hanging.
class NamedPipe {
public:
    explicit NamedPipe(const QString& path) : name_(QFile::encodeName(path)) {
        created_ = ::mkfifo(name_.constData(), 0600) == 0;
        watcher_ = std::thread([this] { watch(); });
    }
    ~NamedPipe() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        watcher_.join();
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool created() const { return created_; }
    // Whether anyone opened the pipe for reading.
    bool wasOpened() const { return opened_; }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; })) {
            // Opening the writing end without waiting succeeds only while a reader has it.
            const int writer = ::open(name_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                opened_ = true;
                ::close(writer);
            }
        }
    }

    QByteArray name_;
    bool created_ = false;
    std::atomic<bool> opened_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread watcher_;
};
