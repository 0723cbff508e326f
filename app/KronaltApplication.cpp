#include "app/KronaltApplication.h"

#include <QFont>
#include <exception>

KronaltApplication::KronaltApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The title is the name alone: a display name set as well would be appended to
    // every window caption on X11 ("Kronalt  3.0 — Kronalt").
    setIdentity();
    // Lets a Wayland desktop match the window to its desktop entry and icon.
    setDesktopFileName(QStringLiteral(KRONALT_APP_ID));
    UseMetricTwinsOfTheOriginalFaces();
}

void KronaltApplication::setIdentity() {
    setApplicationName(QStringLiteral("Kronalt"));
    setApplicationVersion(QStringLiteral(KRONALT_VERSION));
}

void UseMetricTwinsOfTheOriginalFaces() {
    // Chosen here rather than left to fontconfig, whose default for a face it does not
    // know is the wider DejaVu Sans: texts sized for the original's faces then fit
    // their controls ("Einstellungen" its 120 px button).
    const struct {
        const char* face;
        const char* twin;
    } twins[] = {
        {"MS Sans Serif", "Liberation Sans"},       {"Arial", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"}, {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& twin : twins)
        QFont::insertSubstitution(QString::fromLatin1(twin.face), QString::fromLatin1(twin.twin));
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
    ShowErrorBox(message);
}

KronaltApplication::ErrorReport KronaltApplication::setErrorReport(ErrorReport report) {
    return SetErrorReport(std::move(report));
}

void KronaltApplication::reportError(const QString& message) {
    ReportError(message);
}
