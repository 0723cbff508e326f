/*
 * Blocks in a message box over the active window until the user dismisses it.
 */
#include "platform/desktop/DesktopWarning.h"

#include <QApplication>
#include <QMessageBox>

void ShowDesktopWarning(const QString& message) {
    QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                         message);
}
