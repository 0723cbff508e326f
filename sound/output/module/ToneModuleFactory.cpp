// The tones on the sound system as a module of their own (see ToneModule.h).
#include "sound/output/SystemToneOutput.h"
#include "sound/output/ToneModule.h"

namespace {

ToneOutput* CreateToneOutput() {
    return CreateSystemToneOutput().release();
}

} // namespace

KRONALT_MODULE_FACTORY(ToneModule, CreateToneOutput)
