#include "features/tones/TonesFeature.h"

#include "feature/FeatureContext.h"
#include "platform/Platform.h"
#include "settings/ObservableSettings.h"
#include "sound/output/ToneModule.h"
#include "timing/RunController.h"

#include <QtGlobal>

// A sound system that cannot play is told once, on the terminal: a box during a run
// would cost the operator more than the missing tone.
TonesFeature::TonesFeature(FeatureContext& context)
    : createOutput_([&modules = context.platform.modules] { return ToneModule::Load(modules); }),
      tones_(std::make_unique<CommandTones>(
          context.settings.current(), [this] { return createOutput(); },
          [](const QString& problem) { qWarning("%s", qUtf8Printable(problem)); })) {
    connect(&context.run, &RunController::commandGiven, tones_.get(), &CommandTones::commandGiven);
}

TonesFeature::~TonesFeature() = default;

void TonesFeature::setOutputFactory(CommandTones::OutputFactory createOutput) {
    createOutput_ = std::move(createOutput);
}

std::unique_ptr<ToneOutput> TonesFeature::createOutput() {
    return createOutput_();
}
