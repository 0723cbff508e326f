// The tones as WAV data: a header any player reads, the length and pitch of each tone.
#include "sound/ToneWave.h"

#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

std::uint32_t read32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + at);
}
std::uint16_t read16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<std::uint16_t>(bytes.constData() + at);
}

// The pitch heard: rising zero crossings per second.
double pitchOf(const QByteArray& wave, int sampleRate) {
    int crossings = 0;
    const qsizetype samples = (wave.size() - 44) / 2;
    for (qsizetype i = 1; i < samples; ++i) {
        const auto before = static_cast<std::int16_t>(read16(wave, 44 + 2 * (i - 1)));
        const auto now = static_cast<std::int16_t>(read16(wave, 44 + 2 * i));
        if (before < 0 && now >= 0)
            ++crossings;
    }
    return crossings * double(sampleRate) / double(samples);
}

} // namespace

TEST(ToneWave, EachCommandHasAToneOfItsOwnPitchInAPlayableWave) {
    constexpr int rate = 44100;
    std::set<int> pitches;
    for (const Tone tone : {Tone::Start, Tone::Split, Tone::Stop}) {
        const ToneShape shape = ShapeOf(tone);
        SCOPED_TRACE(shape.frequencyHz);
        const QByteArray wave = ToneWave(shape, rate);
        ASSERT_GE(wave.size(), 44);
        EXPECT_EQ(wave.left(4), "RIFF");
        EXPECT_EQ(read32(wave, 4), static_cast<std::uint32_t>(wave.size() - 8));
        EXPECT_EQ(wave.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(read16(wave, 20), 1); // PCM
        EXPECT_EQ(read16(wave, 22), 1); // mono
        EXPECT_EQ(read32(wave, 24), 44100u);
        EXPECT_EQ(read16(wave, 34), 16); // bits per sample
        EXPECT_EQ(wave.mid(36, 4), "data");
        EXPECT_EQ(read32(wave, 40), static_cast<std::uint32_t>(rate * shape.durationMs / 1000 * 2));
        // Short enough never to run into the next command's tone at a busy finish.
        EXPECT_LE(shape.durationMs, 300);
        EXPECT_NEAR(pitchOf(wave, rate), shape.frequencyHz, shape.frequencyHz * 0.03);
        pitches.insert(shape.frequencyHz);

        // Faded in and out: the first and last samples are near silence, the middle loud.
        EXPECT_LT(std::abs(static_cast<std::int16_t>(read16(wave, 44))), 200);
        EXPECT_LT(std::abs(static_cast<std::int16_t>(read16(wave, wave.size() - 2))), 200);
        std::int16_t loudest = 0;
        for (qsizetype at = 44; at < wave.size(); at += 2)
            loudest = std::max(loudest, static_cast<std::int16_t>(read16(wave, at)));
        EXPECT_GT(loudest, 16000);
    }
    EXPECT_EQ(pitches.size(), 3u);
}
