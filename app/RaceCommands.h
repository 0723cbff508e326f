#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QAction;
class QPushButton;
class QWidget;
class RaceSession;
class RunController;
class RunProtocol;
class SessionStartOrder;
struct StatusEntry;

// The race menu's items, owned by the main window.
struct RaceControls {
    QPushButton* bRennen;
    QAction *NeuesRennen1, *RennenOeffnen1, *RennenSchliessen1, *Renndaten1, *Startliste1,
        *StartlisteImportieren1, *Durchgang1, *Durchgang2, *StatusSetzen1;
};

// The race menu's commands. No race exists until one is made or opened; then the run
// entry takes its start list, the runs of the race are switched here, and a status
// goes into the protocol (the record) and into the race file. Failures go to the
// standard error report in German.
class RaceCommands final : public QObject {
    Q_OBJECT
public:
    RaceCommands(QWidget& window, const RaceControls& controls, RunController& run,
                 RunProtocol& protocol, QString documentsFolder, QObject* parent = nullptr);
    ~RaceCommands() override;

    // Opens the race file (the command line, the menu); false, told, when it cannot be.
    bool openRace(const QString& path);
    // Nothing while no race is open.
    RaceSession* session() const { return session_.get(); }

    void NeuesRennen1Click();
    void RennenOeffnen1Click();
    // Times without a race again, as before one was opened; the file stays as it is.
    void RennenSchliessen1Click();
    void Renndaten1Click();
    void Startliste1Click();
    void StartlisteImportieren1Click();
    void switchRaceRun(int raceRun);
    void StatusSetzen1Click();
    // Sets a status: its line into the protocol first, then into the race file.
    void setStatus(const StatusEntry& status);

signals:
    // A race was opened or closed, or the open race's start list changed.
    void raceChanged();

private:
    void take(std::unique_ptr<RaceSession> session);
    void showRace();
    void showRaceRun();

    QWidget& window_;
    const RaceControls c_;
    RunController& run_;
    RunProtocol& protocol_;
    const QString documentsFolder_;
    std::unique_ptr<RaceSession> session_;
    std::unique_ptr<SessionStartOrder> startOrder_;
};
