#pragma once

#include "sound/ToneOutput.h"

#include <QByteArray>

// The pitch and length of each tone: START high, SPLIT higher and short, STOPP low
// and long, so that the three are told apart without looking.
struct ToneShape {
    int frequencyHz;
    int durationMs;
};
ToneShape ShapeOf(Tone tone);

// A tone as a complete WAV file (16-bit mono PCM), a sine faded in and out so that
// it starts and ends without a click.
QByteArray ToneWave(const ToneShape& shape, int sampleRate = 44100);
