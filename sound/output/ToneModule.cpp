#include "sound/output/ToneModule.h"

#include "platform/ModuleLoader.h"

#include <utility>

namespace {

// Stands in for the tones when their module cannot be loaded: the problem is told like
// a missing sound device, once.
class SilentToneOutput final : public ToneOutput {
public:
    explicit SilentToneOutput(QString problem) : problem_(std::move(problem)) {}
    void play(Tone /*tone*/) override {}
    QString problem() const override { return problem_; }

private:
    const QString problem_;
};

} // namespace

std::unique_ptr<ToneOutput> ToneModule::Load(ModuleLoader& modules) {
    auto output = modules.make<ToneModule>();
    if (!output)
        return std::make_unique<SilentToneOutput>(QStringLiteral("Kein Ton: %1").arg(output.why()));
    return std::move(*output);
}
