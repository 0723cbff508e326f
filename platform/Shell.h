#pragma once

#include <QString>
#include <QUrl>
#include <memory>

class HelpWindow;

// The desktop shell: open a link or a document with its default application.
class Shell {
public:
    virtual ~Shell() = default;
    virtual bool openUrl(const QUrl& url) = 0;
};

class DesktopShell final : public Shell {
public:
    bool openUrl(const QUrl& url) override;
};

// The help system: shows the contents page of a help file.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void showContents(const QString& helpFile) = 0;
};

// The help system of this machine: the manual is HTML, shown in the program's own
// help window. A help file name "<name>.hlp" stands for the manual "<name>.html",
// found beside the executable or in the installed data folder; a missing manual is
// reported in a message box that names it.
class HelpWindowViewer final : public HelpViewer {
public:
    HelpWindowViewer();
    ~HelpWindowViewer() override;
    void showContents(const QString& helpFile) override;

    // The manual that stands for a help file name.
    static QString manualFor(const QString& helpFile);
    // The window, once help has been shown (for tests).
    HelpWindow* window() const { return window_.get(); }

private:
    std::unique_ptr<HelpWindow> window_;
};

// Tells the user of a failure that no caller can take any more (a document that a
// server could not save on its release): a message box.
void ShowDesktopWarning(const QString& message);
