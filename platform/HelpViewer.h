#pragma once

#include <QString>

// The help system: shows the contents page of a help file.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void showContents(const QString& helpFile) = 0;
};
