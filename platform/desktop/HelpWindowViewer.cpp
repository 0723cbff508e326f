/*
 * Finds the HTML manual for a help file name and shows it in a single window, which is made at the
 * first request that finds a manual and reused by later ones.
 */
#include "platform/desktop/HelpWindowViewer.h"

#include "platform/ApplicationLocation.h"
#include "platform/desktop/HelpWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

// Both are defined here because destroying the unique_ptr member needs the complete HelpWindow
// type.
HelpWindowViewer::HelpWindowViewer() = default;
HelpWindowViewer::~HelpWindowViewer() = default;

// Only the last suffix is replaced: "docs/a.b.hlp" looks for "docs/a.b.html".
QString HelpWindowViewer::manualFor(const QString& helpFile) {
    const QFileInfo help(helpFile);
    return findDataFile(help.path() + QLatin1Char('/') + help.completeBaseName() +
                        QStringLiteral(".html"));
}

void HelpWindowViewer::showContents(const QString& helpFile, const PlaceWindow& place) {
    const QString manual = manualFor(helpFile);
    if (!QFileInfo(manual).isFile()) {
        QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                             QStringLiteral("Das Handbuch wurde nicht gefunden:\n%1").arg(manual));
        return;
    }
    if (!window_)
        window_ = std::make_unique<HelpWindow>();
    window_->showContents(manual);
    // Closing only hides the window, so it is placed anew at each reopening.
    if (!window_->isVisible() && place)
        if (const std::optional<WindowPlace> where =
                place(window_->size(), window_->minimumSizeHint())) {
            window_->move(where->frameTopLeft);
            window_->resize(where->clientSize);
        }
    window_->show();
    window_->raise();
    window_->activateWindow();
}
