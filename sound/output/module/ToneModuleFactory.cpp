// The tones on the sound system as a module of their own (see ToneModule.h).
#include "platform/FeatureModule.h"
#include "sound/output/SystemToneOutput.h"
#include "sound/output/ToneModule.h"

KRONALT_FEATURE_FACTORY ToneOutput* KronaltCreateToneOutput() {
    return CreateSystemToneOutput().release();
}
