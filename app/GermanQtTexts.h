#pragma once

class QCoreApplication;

// The program speaks German whatever the desktop's language: Qt's own texts (the file
// dialog's buttons, "Strg" in key names) follow. Returns false when the translations
// are not installed; Qt then shows its English texts and nothing else changes.
bool InstallGermanQtTexts(QCoreApplication& app);
