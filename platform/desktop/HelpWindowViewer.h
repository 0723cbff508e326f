#pragma once

#include "platform/HelpViewer.h"

#include <QString>
#include <memory>

class HelpWindow;

// The help system of this machine: the manual is HTML, shown in the program's own
// help window. A help file name "<name>.hlp" stands for the manual "<name>.html",
// found beside the executable or in the installed data folder; a missing manual is
// reported in a message box that names it. The window opens where the caller places
// it; shown already, it only comes to the front where the user left it.
class HelpWindowViewer final : public HelpViewer {
public:
    HelpWindowViewer();
    ~HelpWindowViewer() override;
    void showContents(const QString& helpFile, const PlaceWindow& place) override;

    // The manual that stands for a help file name.
    static QString manualFor(const QString& helpFile);
    // The window, once help has been shown (for tests).
    HelpWindow* window() const { return window_.get(); }

private:
    std::unique_ptr<HelpWindow> window_;
};
