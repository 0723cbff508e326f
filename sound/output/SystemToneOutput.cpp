#include "sound/output/SystemToneOutput.h"

#include "sound/ToneWave.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <array>

namespace {

constexpr int sampleRate = 44100;
constexpr qsizetype waveHeader = 44;
constexpr std::array tones{Tone::Start, Tone::Split, Tone::Stop};

// One output stream, opened with the first tone and kept open: each tone is written
// into it and the sound system plays it on its own time. A stream opened and closed
// per tone would be closed once its samples were handed over, which on a sink with a
// long latency is before they were heard. Each tone is followed by silence up to the
// stream's buffer, as the sound system starts a stream only once its buffer is full.
// The samples are made once.
class AudioSinkOutput final : public ToneOutput {
public:
    AudioSinkOutput() {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            problem_ = QStringLiteral("Ton: kein Tonausgabegerät gefunden, die Töne bleiben aus.");
            return;
        }
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format)) {
            problem_ = QStringLiteral("Ton: das Tonausgabegerät spielt keine Töne in 16 Bit.");
            return;
        }
        qsizetype longest = 0;
        for (const Tone tone : tones)
            longest = std::max(longest, ToneWave(ShapeOf(tone), sampleRate).size() - waveHeader);
        sink_ = std::make_unique<QAudioSink>(device, format);
        sink_->setBufferSize(longest);
        stream_ = sink_->start();
        for (std::size_t i = 0; i < tones.size(); ++i) {
            samples_[i] = ToneWave(ShapeOf(tones[i]), sampleRate).mid(waveHeader);
            samples_[i].resize(std::max(samples_[i].size(), sink_->bufferSize()), '\0');
        }
        if (stream_ == nullptr || sink_->error() != QAudio::NoError)
            problem_ = QStringLiteral("Ton: das Tonausgabegerät lässt sich nicht öffnen.");
    }

    ~AudioSinkOutput() override {
        if (sink_)
            sink_->stop();
    }

    void play(Tone tone) override {
        if (stream_ == nullptr)
            return;
        stream_->write(samples_[static_cast<std::size_t>(tone)]);
        if (sink_->error() == QAudio::OpenError || sink_->error() == QAudio::FatalError) {
            if (problem_.isEmpty())
                problem_ = QStringLiteral("Ton: das Tonausgabegerät spielt die Töne nicht ab.");
        }
    }

    QString problem() const override { return problem_; }

private:
    std::array<QByteArray, tones.size()> samples_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* stream_ = nullptr; // owned by the sink
    QString problem_;
};

} // namespace

std::unique_ptr<ToneOutput> CreateSystemToneOutput() {
    return std::make_unique<AudioSinkOutput>();
}
