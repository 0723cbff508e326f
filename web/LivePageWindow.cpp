/*
 * Keeps a text label and a picture label in step with one URL. The constructor lays them out and
 * ends in showAddress, which rewrites both on each call, so the picture encodes exactly the text
 * shown above it.
 */
#include "web/LivePageWindow.h"

#include "web/QrCode.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
constexpr int moduleSize = 6;
}

LivePageWindow::LivePageWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), address_(new QLabel(this)), code_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Live-Ergebnisse im Netz"));
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(QStringLiteral("Zuschauer öffnen diese Seite im selben Netz:"), this);
    address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address_->setAlignment(Qt::AlignCenter);
    QFont bigger = address_->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.4);
    bigger.setBold(true);
    address_->setFont(bigger);
    code_->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint);
    layout->addWidget(address_);
    layout->addWidget(code_);
    // Starts in the off state, so both labels agree before a first address arrives.
    showAddress({});
}

void LivePageWindow::showAddress(const QUrl& url) {
    url_ = url;
    if (url.isEmpty()) {
        address_->setText(QStringLiteral("Der Webserver ist aus."));
        // Drops the old pixmap as well, so no code for a former address stays scannable.
        code_->clear();
        return;
    }
    const QString text = url.toString();
    address_->setText(text);
    code_->setPixmap(QPixmap::fromImage(QrCodeImage(text, moduleSize)));
}
