/*
 * Turns run commands into tones and plays them through one output, created when the first tone is
 * due and kept from then on.
 */
#include "sound/CommandTones.h"

#include "settings/Settings.h"

std::optional<Tone> ToneOf(RunCommand command) {
    switch (command) {
    case RunCommand::Start:
        return Tone::Start;
    case RunCommand::Split:
        return Tone::Split;
    case RunCommand::Stop:
        return Tone::Stop;
    case RunCommand::Reset:
        return std::nullopt;
    }
    return std::nullopt;
}

CommandTones::CommandTones(const Settings& settings, OutputFactory createOutput, Report report,
                           QObject* parent)
    : QObject(parent), settings_(settings), createOutput_(std::move(createOutput)),
      report_(std::move(report)) {}

CommandTones::~CommandTones() = default;

void CommandTones::commandGiven(RunCommand command) {
    const std::optional<Tone> tone = ToneOf(command);
    if (!tone || !settings_.SoundEnabled || !createOutput_)
        return;
    // If the factory returns null, output_ stays empty and the next command with a tone tries
    // again.
    if (!output_)
        output_ = createOutput_();
    if (!output_)
        return;
    output_->play(*tone);
    // Asked after play, so that a failure while playing is reported with the same command. Once
    // reported_ is set, a later, different problem stays untold too.
    if (const QString problem = output_->problem(); !problem.isEmpty() && !reported_) {
        reported_ = true;
        if (report_)
            report_(problem);
    }
}
