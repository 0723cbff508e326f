#include "app/KronaltApplication.h"

#include <QMessageBox>
#include <exception>

namespace {

KronaltApplication::ErrorReport& currentReport() {
    static KronaltApplication::ErrorReport report = &KronaltApplication::showErrorBox;
    return report;
}

} // namespace

KronaltApplication::KronaltApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setIdentity();
    setApplicationDisplayName(QStringLiteral("Kronalt"));
    // Lets a Wayland desktop match the window to its desktop entry and icon.
    setDesktopFileName(QStringLiteral(KRONALT_APP_ID));
}

void KronaltApplication::setIdentity() {
    setApplicationName(QStringLiteral("Kronalt"));
    setApplicationVersion(QStringLiteral(KRONALT_VERSION));
}

bool KronaltApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        reportError(QStringLiteral("Unbekannter Fehler"));
    }
    return true;
}

void KronaltApplication::showErrorBox(const QString& message) {
    QMessageBox::critical(activeWindow(), applicationDisplayName(), message);
}

KronaltApplication::ErrorReport KronaltApplication::setErrorReport(ErrorReport report) {
    return std::exchange(currentReport(), std::move(report));
}

void KronaltApplication::reportError(const QString& message) {
    if (currentReport())
        currentReport()(message);
}
