#pragma once

#include "app/KronaltApplication.h"

#include <QStringList>

// Collects what would have gone to the standard error report while it lives.
class ErrorReportRecorder {
public:
    ErrorReportRecorder()
        : previous_(KronaltApplication::setErrorReport(
              [this](const QString& message) { messages.append(message); })) {}
    ~ErrorReportRecorder() { KronaltApplication::setErrorReport(previous_); }
    ErrorReportRecorder(const ErrorReportRecorder&) = delete;
    ErrorReportRecorder& operator=(const ErrorReportRecorder&) = delete;

    QStringList messages;

private:
    KronaltApplication::ErrorReport previous_;
};
