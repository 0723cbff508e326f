/*
 * Opens links through QDesktopServices, and the help file by way of shell_. A missing help file,
 * or a directory in its place, brings a warning box and opens nothing.
 */
#include "platform/Shell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>

bool DesktopShell::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void DesktopHelpViewer::showContents(const QString& helpFile) {
    if (!QFileInfo(helpFile).isFile()) {
        QMessageBox::warning(
            QApplication::activeWindow(), QApplication::applicationDisplayName(),
            QStringLiteral("Die Hilfedatei wurde nicht gefunden:\n%1").arg(helpFile));
        return;
    }
    shell_.openUrl(QUrl::fromLocalFile(helpFile));
}
