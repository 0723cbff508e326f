#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real mosquitto on a free loopback port, with a configuration written here and
// its persistence in a folder of its own, so that a stop and a start keep the
// subscribers' sessions and their waiting messages, as a broker on race day does.
class MosquittoBroker {
public:
    struct Options {
        // Logins this broker accepts; anonymous clients are refused when one is set.
        QString user;
        QString password;
    };

    explicit MosquittoBroker(Options options);
    MosquittoBroker() : MosquittoBroker(Options{}) {}
    ~MosquittoBroker();

    // Starts it and waits until it accepts connections; false (and why) on failure.
    bool start();
    // SIGTERM: the broker saves its sessions and ends.
    void stop();
    // SIGKILL.
    void kill();

    int port() const { return port_; }
    QString url(const QString& race, const QString& scheme = QStringLiteral("mqtt")) const;
    const QString& failure() const { return failure_; }

private:
    QTemporaryDir folder_;
    int port_ = 0;
    QProcess process_;
    QString failure_;
};

// A port on the loopback that nothing listens on now.
int FreeLoopbackPort();
