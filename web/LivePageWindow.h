#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;

// A small window with the live page's address and its QR code, for spectators to scan.
class LivePageWindow final : public QWidget {
    Q_OBJECT
public:
    explicit LivePageWindow(QWidget* parent = nullptr);

    // Shows this address, or that the server is off for an empty one.
    void showAddress(const QUrl& url);
    const QUrl& address() const { return url_; }

private:
    QUrl url_;
    QLabel* const address_;
    QLabel* const code_;
};
