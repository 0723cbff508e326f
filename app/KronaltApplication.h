#pragma once

#include "controls/ErrorReport.h"

#include <QApplication>

// The application object. Every event a handler receives passes through notify(),
// so it is the one place where an exception that a handler did not catch is turned
// into the application's standard error report instead of reaching Qt.
class KronaltApplication : public QApplication {
    Q_OBJECT
public:
    using ErrorReport = ::ErrorReport;

    KronaltApplication(int& argc, char** argv);

    // Name and version, also before the application object exists (for --version).
    static void setIdentity();

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows a message box with the text, captioned with the application title.
    static void showErrorBox(const QString& message);
    // Replaces the report (tests record instead of showing a box); returns the old one.
    static ErrorReport setErrorReport(ErrorReport report);
    static void reportError(const QString& message);
};

// Lets every control that asks for one of the original's faces (MS Sans Serif, Arial,
// Arial Narrow, Times New Roman, Courier New) get its metric-compatible twin.
void UseMetricTwinsOfTheOriginalFaces();
