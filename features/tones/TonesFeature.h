#pragma once

#include "feature/Feature.h"
#include "sound/CommandTones.h"

#include <memory>

struct FeatureContext;

// "Ton": a tone on START, SPLIT and STOPP while "Sound" is on, played through the sound
// module, which is loaded when the first tone is due.
class TonesFeature final : public Feature {
public:
    explicit TonesFeature(FeatureContext& context);
    ~TonesFeature() override;

    // Where the tones are played from the next first tone on; tests give a fake.
    void setOutputFactory(CommandTones::OutputFactory createOutput);

private:
    std::unique_ptr<ToneOutput> createOutput();

    CommandTones::OutputFactory createOutput_;
    const std::unique_ptr<CommandTones> tones_;
};
