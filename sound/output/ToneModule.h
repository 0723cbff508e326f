#pragma once

#include "platform/ModuleInterface.h"
#include "sound/ToneOutput.h"

#include <memory>

class ModuleLoader;

// The module that holds the tones on the sound system, with the multimedia module and
// its libraries: loaded when the first tone is wanted, never by an operator who keeps
// the sound off.
struct ToneModule {
    KRONALT_MODULE_INTERFACE(ToneModule, "kronalt-sound", "de.kronalt.ToneOutput/1");
    using Factory = ToneOutput*();

    // The module's tones; without the module, an output that plays nothing and says why.
    static std::unique_ptr<ToneOutput> Load(ModuleLoader& modules);
};
