/*
 * Runs a mosquitto process for the tests, from writing its configuration to ending it. The
 * constructor picks the port and writes the configuration once, and start() only launches the
 * process and polls the port with accepts(). After stop() or kill() a further start() therefore
 * comes back on the same port with the same stored sessions. The temporary folder holds the
 * configuration, password file, log and persistence, and goes away with the object.
 */
#include "broker/MosquittoBroker.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Tries one real connection and drops it again. On the loopback a port without a listener refuses
// at once, so start() can call this in a loop.
bool accepts(int port) {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
}

} // namespace

// The port in the address stays 0, which makes bind() choose a free one; getsockname() then reads
// back which it was.
int FreeLoopbackPort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    return ntohs(address.sin_port);
}

// The port is fixed here and not in start(), so url() can be used while the broker is still down.
MosquittoBroker::MosquittoBroker(Options options) : port_(FreeLoopbackPort()) {
    const QString dir = folder_.path();
    // The short autosave interval writes sessions to disk every second, so that little is lost on
    // SIGKILL. The high queue limit keeps the broker from dropping messages for a subscriber that
    // is away.
    QByteArray config = "listener " + QByteArray::number(port_) + " 127.0.0.1\n" +
                        "persistence true\npersistence_location " + QFile::encodeName(dir) +
                        "/\nautosave_interval 1\nlog_dest file " + QFile::encodeName(dir) +
                        "/mosquitto.log\nmax_queued_messages 100000\n";
    // Started as root, mosquitto would switch to an unprivileged user, who could not enter the
    // temporary folder, as only its owner may.
    if (::geteuid() == 0)
        config += "user root\n";
    if (options.user.isEmpty()) {
        config += "allow_anonymous true\n";
    } else {
        const QString passwords = dir + QStringLiteral("/passwords");
        // The -c option creates the file and -b takes the password from the command line instead
        // of asking. execute() returns when the tool has ended, so the file is there before any
        // start().
        QProcess::execute(QStringLiteral("mosquitto_passwd"),
                          {QStringLiteral("-b"), QStringLiteral("-c"), passwords, options.user,
                           options.password});
        config += "allow_anonymous false\npassword_file " + QFile::encodeName(passwords) + '\n';
    }
    QFile file(dir + QStringLiteral("/mosquitto.conf"));
    if (file.open(QIODevice::WriteOnly))
        file.write(config);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
}

// The process must end before the members go, because the folder it writes to is deleted with
// them.
MosquittoBroker::~MosquittoBroker() {
    kill();
}

bool MosquittoBroker::start() {
    process_.start(QStringLiteral("mosquitto"),
                   {QStringLiteral("-c"), folder_.path() + QStringLiteral("/mosquitto.conf")});
    if (!process_.waitForStarted(10000)) {
        failure_ = QStringLiteral("mosquitto does not start: ") + process_.errorString();
        return false;
    }
    const QDeadlineTimer deadline(20000);
    while (!accepts(port_)) {
        // A process that ended early, on a bad configuration for example, fails here at once
        // instead of using up the 20 seconds.
        if (deadline.hasExpired() || process_.state() != QProcess::Running) {
            failure_ = QStringLiteral("mosquitto does not listen on port %1").arg(port_);
            return false;
        }
        QTest::qWait(20); // a real process: there is nothing to fake here
    }
    return true;
}

void MosquittoBroker::stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    process_.waitForFinished(20000);
}

void MosquittoBroker::kill() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    process_.waitForFinished(20000);
}

QString MosquittoBroker::url(const QString& race, const QString& scheme) const {
    return QStringLiteral("%1://127.0.0.1:%2/%3").arg(scheme).arg(port_).arg(race);
}
