#pragma once

#include "platform/WindowPlace.h"

#include <QString>

// The help system: shows the contents page of a help file.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // A help window that opens goes where `place` says: the caller knows which of its
    // windows the help must not cover.
    virtual void showContents(const QString& helpFile, const PlaceWindow& place) = 0;
};
