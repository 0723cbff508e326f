#pragma once

#include "sound/ToneOutput.h"
#include "timing/RunModel.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

struct Settings;

// The tone of a command: START, SPLIT and STOPP have one, RESET none.
std::optional<Tone> ToneOf(RunCommand command);

// "Ton": a tone for every START, SPLIT and STOPP while the setting "Sound" is on,
// whether given by hand or by the light barrier. The sound system is reached only
// when the first tone is due, so an operator who keeps the sound off never pays for
// it; a sound system that cannot play is told once.
class CommandTones final : public QObject {
    Q_OBJECT
public:
    using OutputFactory = std::function<std::unique_ptr<ToneOutput>()>;
    using Report = std::function<void(const QString& problem)>;

    CommandTones(const Settings& settings, OutputFactory createOutput, Report report,
                 QObject* parent = nullptr);
    ~CommandTones() override;

    // After the command has been given: the tone never holds up its time or display.
    void commandGiven(RunCommand command);

private:
    const Settings& settings_;
    const OutputFactory createOutput_;
    const Report report_;
    std::unique_ptr<ToneOutput> output_;
    bool reported_ = false;
};
