#pragma once

#include "sound/ToneOutput.h"

#include <memory>

// The tones on the desktop's sound system. The only way into the library that links
// the multimedia module: the program reaches it through this one function.
std::unique_ptr<ToneOutput> CreateSystemToneOutput();
