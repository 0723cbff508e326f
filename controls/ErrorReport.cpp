/*
 * Passes error texts to one replaceable function, initially the message box.
 */
#include "controls/ErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace {

// Being local, the static is ready on first use, even during start-up.
ErrorReport& currentReport() {
    static ErrorReport report = &ShowErrorBox;
    return report;
}

} // namespace

void ReportError(const QString& message) {
    // An empty report drops the message.
    if (currentReport())
        currentReport()(message);
}

ErrorReport SetErrorReport(ErrorReport report) {
    return std::exchange(currentReport(), std::move(report));
}

void ShowErrorBox(const QString& message) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                          message);
}
