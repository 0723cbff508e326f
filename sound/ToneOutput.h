#pragma once

#include <QString>

// The three tones of a run, each with its own pitch.
enum class Tone { Start, Split, Stop };

// Where the tones are heard. Playing never waits for the sound: it is handed to the
// sound system and the command goes on.
class ToneOutput {
public:
    virtual ~ToneOutput() = default;
    // Nothing happens without a sound device.
    virtual void play(Tone tone) = 0;
    // Why nothing can be heard; empty while the tones play.
    virtual QString problem() const = 0;
};
