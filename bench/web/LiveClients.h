#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <memory>
#include <vector>

// What one client of the live page received: the protocol lines with their numbers, in
// the order they came.
struct ReceivedLines {
    std::vector<qint64> seqs;
    std::vector<QString> texts;

    // Takes a line's JSON ({"type":"line","seq":N,"text":...}); other messages are not.
    void take(const QJsonObject& line);
    qint64 last() const { return seqs.empty() ? 0 : seqs.back(); }
    // Why the lines are not exactly 1, 2, ... `count`; empty when they are.
    QString gapOrDisorder(qint64 count) const;
    // One hash of every text in order, for comparing clients with the program.
    QByteArray hash() const;
};

// A phone with the page open: a WebSocket on /live that takes every message pushed.
class SocketClient final : public QObject {
    Q_OBJECT
public:
    SocketClient(quint16 port, QObject* parent);
    bool connected() const { return connected_; }
    const ReceivedLines& lines() const { return lines_; }

private:
    QWebSocket socket_;
    ReceivedLines lines_;
    bool connected_ = false;
};

// A browser without WebSockets: asks /lines.json?since=N on one kept-alive connection
// every `intervalMs`, as the page's fallback does.
class PollingClient final : public QObject {
    Q_OBJECT
public:
    PollingClient(quint16 port, int intervalMs, QObject* parent);
    const ReceivedLines& lines() const { return lines_; }
    // Answers other than 200, and connections lost; the bench fails on any.
    int failures() const { return failures_; }

private:
    void ask();
    void read();

    QTcpSocket socket_;
    QTimer next_;
    QByteArray received_;
    ReceivedLines lines_;
    int failures_ = 0;
};

// The client process: `socketClients` WebSockets and `pollingClients` pollers against
// the page at `port`; prints "ready" once every WebSocket is open, then waits until each
// client has `lines` lines and prints "done <hash> <ms>" (the hash of the texts, the same
// for every client, and the milliseconds from "ready" to the end), or "FAIL <why>".
// Returns the process's exit code.
int RunLiveClients(quint16 port, int socketClients, int pollingClients, qint64 lines);
