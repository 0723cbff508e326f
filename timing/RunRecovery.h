#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QWidget;
class RunProtocol;
struct ProtocolRun;
class RunController;
class SettingsKeyWriter;
class TFormTimer;
class TickCounter;
class WallClock;
struct Settings;

// The milliseconds between two OLE Automation dates (days since 30 December 1899),
// never negative, so a wall clock set back after START still gives a run time; an
// exact half rounds to the even neighbour. Nothing for dates whose distance no
// 64-bit count can hold (or that are not numbers at all).
std::optional<std::int64_t> ElapsedMilliseconds(double now, double stamp);

// The tick at which a run that has been going for `elapsed` ms would have started,
// on the counter that now reads `ticksNow`; modulo 2^32 like every tick.
std::uint32_t ResumeStartTick(std::uint32_t ticksNow, std::int64_t elapsed);

// The longest interruption a run can be resumed after: the display shows 99 hours
// at most and would start again from zero.
inline constexpr std::int64_t MaxResumableMilliseconds = 99LL * 3'600'000;

// The message that tells why a stored start this old is not offered for resuming.
QString TooOldToResumeText(std::int64_t elapsedMilliseconds);

// The run that the protocol leaves open at its end: started, and neither stopped nor
// followed by another run. Nothing when the protocol's last run was finished.
std::optional<ProtocolRun> InterruptedRun(const QStringList& protocolLines);

// "Lauf Nr. 5 Anna, Start 9:05.03": the run as the operator knows it, for the line
// in the main window and the recovery dialog.
QString InterruptedRunText(const ProtocolRun& run);

// Resumes a run that was still going when the program last ended, from the wall
// clock of its START that the settings key keeps as StampTime.
class RunRecovery final : public QObject {
    Q_OBJECT
public:
    // window: the main window, over which the dialog is centred.
    // The stamp comes from the key writer, which knows one not yet on disk.
    RunRecovery(QWidget* window, RunController& controller, const RunProtocol& protocol,
                const TickCounter& ticks, const WallClock& wallClock,
                const SettingsKeyWriter& settingsKey, const Settings& settings);

    // Offers the interrupted run with its time counting on, and resumes it on
    // "Erneuern". Without a stored stamp there is no run to offer and nothing shows;
    // a start more than 99 hours back is not offered, a message says how old it is.
    void sbRetClick();

    TFormTimer* FormTimer() const { return formTimer_; }

    // What the main window tells the operator while a run can be resumed: which run
    // (when the protocol still names it), and how.
    QString resumableRunNotice() const;

private:
    QWidget* const window_;
    RunController& controller_;
    const RunProtocol& protocol_;
    const TickCounter& ticks_;
    const WallClock& wallClock_;
    const SettingsKeyWriter& settingsKey_;
    TFormTimer* const formTimer_;
};
