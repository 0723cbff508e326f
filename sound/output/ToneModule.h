#pragma once

#include "sound/ToneOutput.h"

#include <QString>
#include <memory>

class FeatureModule;

// The module that holds the tones on the sound system, with the multimedia module and
// its libraries: loaded when the first tone is wanted, never by an operator who keeps
// the sound off.
namespace ToneModule {
inline constexpr auto name = "kronalt-sound";
inline constexpr auto factory = "KronaltCreateToneOutput";
using Factory = ToneOutput* (*)();

// The module's tones; without the module, an output that plays nothing and says why.
std::unique_ptr<ToneOutput> Load(FeatureModule& module);
} // namespace ToneModule
