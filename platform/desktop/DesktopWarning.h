#pragma once

#include <QString>

// Tells the user of a failure that no caller can take any more (a document that a
// server could not save on its release): a message box.
void ShowDesktopWarning(const QString& message);
