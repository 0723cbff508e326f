#pragma once

#include "features/race/RaceMenu.h"

#include <QObject>
#include <QString>
#include <memory>

class OpenRace;
class QWidget;
class RaceSession;
class RunController;
class RunProtocol;
class SessionStartOrder;
struct StatusEntry;

// The race menu's commands. No race exists until one is made or opened; then the run
// entry takes its start list, the runs of the race are switched here, and a status
// goes into the protocol (the record) and into the race file. Failures go to the
// standard error report in German.
class RaceCommands final : public QObject {
    Q_OBJECT
public:
    RaceCommands(QWidget& window, const RaceMenu& menu, OpenRace& race, RunController& run,
                 RunProtocol& protocol, QString documentsFolder, QObject* parent = nullptr);
    ~RaceCommands() override;

    // Opens the race file (the command line, the menu); false, told, when it cannot be.
    bool openRace(const QString& path);
    // Nothing while no race is open.
    RaceSession* session() const;

    void newRace();
    void chooseRace();
    // Times without a race again, as before one was opened; the file stays as it is.
    void closeRace();
    void editRaceData();
    void showStartList();
    void importStartList();
    void switchRaceRun(int raceRun);
    // Asks for a status of the number in the run entry.
    void askStatus();
    // Sets a status: its line into the protocol first, then into the race file.
    void setStatus(const StatusEntry& status);

private:
    void take(std::unique_ptr<RaceSession> session);
    void followRace();
    void showRace();
    void showRaceRun();

    QWidget& window_;
    const RaceMenu m_;
    OpenRace& race_;
    RunController& run_;
    RunProtocol& protocol_;
    const QString documentsFolder_;
    std::unique_ptr<SessionStartOrder> startOrder_;
};
