#include "sound/output/SystemToneOutput.h"

#include "sound/ToneWave.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QUrl>
#include <array>

namespace {

constexpr std::array tones{Tone::Start, Tone::Split, Tone::Stop};

// The three tones, made once and loaded into the sound system before the first one is
// due; each play only starts a sound that is already there.
class SoundEffectOutput final : public ToneOutput {
public:
    SoundEffectOutput() {
        if (QMediaDevices::audioOutputs().isEmpty()) {
            problem_ = QStringLiteral("Ton: kein Tonausgabegerät gefunden, die Töne bleiben aus.");
            return;
        }
        if (!folder_.isValid()) {
            problem_ = QStringLiteral("Ton: die Töne konnten nicht angelegt werden (%1).")
                           .arg(folder_.errorString());
            return;
        }
        for (std::size_t i = 0; i < tones.size(); ++i) {
            const QString path = folder_.filePath(QStringLiteral("ton-%1.wav").arg(i));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(ToneWave(ShapeOf(tones[i]))) < 0) {
                problem_ = QStringLiteral("Ton: die Töne konnten nicht angelegt werden (%1).")
                               .arg(file.errorString());
                return;
            }
            file.close();
            effects_[i] = std::make_unique<QSoundEffect>();
            effects_[i]->setSource(QUrl::fromLocalFile(path));
        }
    }

    void play(Tone tone) override {
        QSoundEffect* effect = effects_[static_cast<std::size_t>(tone)].get();
        if (effect == nullptr)
            return;
        if (effect->status() == QSoundEffect::Error) {
            if (problem_.isEmpty())
                problem_ = QStringLiteral("Ton: das Tonausgabegerät spielt die Töne nicht ab.");
            return;
        }
        // A tone still sounding starts again: the newest command is the one heard.
        effect->stop();
        effect->play();
    }

    QString problem() const override { return problem_; }

private:
    QTemporaryDir folder_;
    std::array<std::unique_ptr<QSoundEffect>, tones.size()> effects_;
    QString problem_;
};

} // namespace

std::unique_ptr<ToneOutput> CreateSystemToneOutput() {
    return std::make_unique<SoundEffectOutput>();
}
