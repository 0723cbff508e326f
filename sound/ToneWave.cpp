/*
 * Builds a tone in memory as a WAV file: a 44-byte header with little-endian fields, then the
 * 16-bit samples of a sine with a linear fade at both ends. The header's sizes are worked out from
 * the sample count before a sample is written, so the loop has to append exactly that many.
 */
#include "sound/ToneWave.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double amplitude = 0.6 * 32767;
constexpr int fadeMs = 8;

void append16(QByteArray& bytes, std::uint16_t value) {
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

void append32(QByteArray& bytes, std::uint32_t value) {
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

} // namespace

ToneShape ShapeOf(Tone tone) {
    switch (tone) {
    case Tone::Start:
        return {1000, 150};
    case Tone::Split:
        return {1500, 100};
    case Tone::Stop:
        return {700, 300};
    }
    return {1000, 150};
}

QByteArray ToneWave(const ToneShape& shape, int sampleRate) {
    // The 64-bit product cannot overflow int, and a negative duration gives no samples. 150 ms at
    // 44100 Hz give 6615 samples, or 13230 data bytes.
    const auto samples = static_cast<std::uint32_t>(
        std::max<std::int64_t>(0, std::int64_t{sampleRate} * shape.durationMs / 1000));
    const std::uint32_t dataBytes = samples * 2;
    QByteArray wave;
    wave.reserve(static_cast<qsizetype>(44 + dataBytes));
    wave.append("RIFF");
    // A RIFF size counts only what follows it: the 44 header bytes less the first 8, plus the
    // data.
    append32(wave, 36 + dataBytes);
    wave.append("WAVEfmt ");
    append32(wave, 16);                                         // size of the format chunk
    append16(wave, 1);                                          // PCM
    append16(wave, 1);                                          // mono
    append32(wave, static_cast<std::uint32_t>(sampleRate));     // samples per second
    append32(wave, static_cast<std::uint32_t>(sampleRate) * 2); // bytes per second
    append16(wave, 2);                                          // bytes per sample
    append16(wave, 16);                                         // bits per sample
    wave.append("data");
    append32(wave, dataBytes);

    // At 44100 Hz the fade takes 352.8 samples; the lower bound of 1 keeps the division below from
    // dividing by zero at a tiny rate.
    const double fadeSamples = std::max(1.0, sampleRate * fadeMs / 1000.0);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // Distance to the nearer end of the tone: 0 for the first and the last sample, so both are
        // silent.
        const double edge = std::min<double>(i, samples - 1 - i);
        const double envelope = std::min(1.0, edge / fadeSamples);
        const double value = amplitude * envelope *
                             std::sin(2 * std::numbers::pi * shape.frequencyHz * i / sampleRate);
        append16(wave, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value))));
    }
    return wave;
}
