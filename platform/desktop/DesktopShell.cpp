/*
 * Passes the URL to Qt's desktop services and returns their result.
 */
#include "platform/desktop/DesktopShell.h"

#include <QDesktopServices>

bool DesktopShell::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}
