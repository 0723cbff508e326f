#pragma once

#include <QString>
#include <QUrl>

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

// Opens the help file with the desktop's default application; a missing file is
// reported in a message box that names it.
class DesktopHelpViewer final : public HelpViewer {
public:
    explicit DesktopHelpViewer(Shell& shell) : shell_(shell) {}
    void showContents(const QString& helpFile) override;

private:
    Shell& shell_;
};
