#pragma once

#include "protocol/format/ProtocolRuns.h"
#include "race/RaceRuns.h"
#include "race/RaceTypes.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

// The operator's corrections of an open race, checked before their line is written: a
// time of a run given anew with its reason, a status lifted with its reason. Each goes
// into the protocol and the race's record as one line that names the run, what it had
// and why, so the record keeps the old value beside the new one.

// A start number in one run of the race.
struct RunOfRace {
    int startNumber = 0;
    int raceRun = 1;

    friend bool operator==(const RunOfRace&, const RunOfRace&) = default;
};

// What the race's runs hold for one run of the race now.
struct RunOutcome {
    std::optional<TimedRun> time;
    std::optional<StatusEntry> status;
};
RunOutcome OutcomeOf(const RaceRuns& runs, const RunOfRace& run);
// "45,13", "DSQ (Tor 5)", "45,13, DNF", "keine Zeit": as the dialogs show it.
QString OutcomeText(const RunOutcome& outcome);

// A time the operator typed: as the protocol writes times ("45,13", "1.05,43",
// "1:02.03,5") or minutes and seconds with a colon ("0:45,13"); its text is then the
// protocol's ("45,13"). Anything else, or no time at all, gives the reason in German.
std::variant<ProtocolTime, QString> ReadTypedRunTime(const QString& typed);
// The time in words, so that "45.13" (minutes) is not taken for seconds unseen:
// "45,13 s", "1 min 5,43 s", "1 h 2 min 3 s".
QString SpokenRunTime(const ProtocolTime& time);

struct TimeCorrection {
    RunOfRace run;
    QString oldTime; // empty: the run had none
    QString newTime; // as the protocol writes it
    QString reason;

    friend bool operator==(const TimeCorrection&, const TimeCorrection&) = default;
};
// The correction of the run's time to `typedTime`, or why not (German): a time that
// does not read, the time the run has already, an empty reason. A run without a time
// may get one (a stop the light barrier missed); a status stays until it is lifted.
std::variant<TimeCorrection, QString> CorrectTime(const RunOutcome& now, const RunOfRace& run,
                                                  const QString& typedTime, const QString& reason);

struct StatusLift {
    RunOfRace run;
    RunStatus status = RunStatus::Dnf;
    QString reason;

    friend bool operator==(const StatusLift&, const StatusLift&) = default;
};
// Lifting the run's status, or why not (German): no status, an empty reason.
std::variant<StatusLift, QString> LiftStatus(const RunOutcome& now, const RunOfRace& run,
                                             const QString& reason);

// The lines that write them into the protocol.
QString LineOf(const TimeCorrection& correction);
QString LineOf(const StatusLift& lift);

// The run of the race that the protocol's line `index` (from 0) is about: a status's,
// a correction's or a lift's own, else that of the run it stands in; nothing before the
// first run with a start number. Only a proposal for a dialog: the text may be edited.
std::optional<RunOfRace> RunAtLine(const QStringList& lines, qsizetype index);
