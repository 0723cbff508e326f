#pragma once

#include "race/CorrectionDialog.h"
#include "race/RunCorrection.h"

#include <QObject>
#include <optional>

class FeatureControls;
class OpenRace;
class ProtocolPane;
class QAction;
class QWidget;
class RunController;
class RunProtocol;
struct RaceMenu;

// "Zeit korrigieren" and "Status aufheben" while a race is open: from the protocol's
// pop-up menu (for the run of the line it was opened at), from the race menu (for the
// number in the run entry) and from any window that asks through the open race (the race
// results' context menu). Each asks with its dialog and writes one line into the
// protocol, which goes into the race's record before the pane takes it, so that every
// reader of the race follows; a lifted status leaves the race file's status table too.
// Outside a race the items are hidden and do nothing.
class CorrectionCommands final : public QObject {
    Q_OBJECT
public:
    CorrectionCommands(QWidget& window, const RaceMenu& menu, FeatureControls& controls,
                       const ProtocolPane& pane, OpenRace& race, RunController& run,
                       RunProtocol& protocol, QObject* parent = nullptr);

    QAction* correctTimeItem() const { return correctTimeItem_; }
    QAction* liftStatusItem() const { return liftStatusItem_; }

    // The dialog over `over`, proposing the run; nothing while no race is open.
    void askToCorrectTime(const RunOfRace& proposed, QWidget& over);
    void askToLiftStatus(const RunOfRace& proposed, QWidget& over);
    // The line into the protocol first, then (a lift) into the race file's status table.
    void correctTime(const TimeCorrection& correction);
    void liftStatus(const StatusLift& lift);

private:
    void ask(CorrectionDialog::Kind kind, const RunOfRace& proposed, QWidget& over);
    RunOfRace runAtMenuLine() const;
    RunOfRace runInEntry() const;
    RunOfRace runOf(int startNumber, std::optional<int> raceRun) const;
    void followRace();

    QWidget& window_;
    const FeatureControls& controls_;
    const ProtocolPane& pane_;
    OpenRace& race_;
    RunController& run_;
    RunProtocol& protocol_;
    QAction* const correctTimeItem_;
    QAction* const liftStatusItem_;
};
