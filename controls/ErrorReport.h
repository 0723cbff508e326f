#pragma once

#include <QString>
#include <exception>
#include <functional>

// The application's standard error report: a message box with the text, captioned with
// the application's title, after which the program goes on. Every window and feature
// reports through it, so tests record what would be shown.
using ErrorReport = std::function<void(const QString& message)>;

void ReportError(const QString& message);
// Replaces the report (tests record instead of showing a box); returns the old one.
ErrorReport SetErrorReport(ErrorReport report);
// The message box itself, the report unless replaced.
void ShowErrorBox(const QString& message);

// Runs a handler body under the standard error report. For code that runs outside
// event delivery (a call from a test or from main) but must behave like a handler.
template <typename Body> void runGuarded(Body&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        ReportError(QString::fromLocal8Bit(error.what()));
    }
}
