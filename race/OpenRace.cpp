#include "race/OpenRace.h"

#include "race/RaceFileSession.h"
#include "race/ranking/RaceStandings.h"
#include "race/ranking/RankedRace.h"

OpenRace::OpenRace(LatestProtocol latestProtocol, QObject* parent)
    : QObject(parent), latestProtocol_(std::move(latestProtocol)),
      standings_(new RaceStandings(
          [this]() -> std::function<RankedRace()> {
              if (!session_)
                  return [] { return RankedRace(); };
              return RankedRaceJob(session_->race(), session_->startList(),
                                   sharedRecord_.take(session_->timingRecord()));
          },
          this)) {}

OpenRace::~OpenRace() = default;

void OpenRace::take(std::unique_ptr<RaceSession> session) {
    session_ = std::move(session);
    sharedRecord_.clear();
    showRecordProblem({});
    if (session_) {
        session_->onStartListChanged([this] { followStartList(); });
        recordProtocolOfOlderFile();
    }
    followStartList();
}

void OpenRace::record(const QString& line, std::int64_t tickMs, const QDateTime& timeOfDay) {
    if (session_)
        showRecordProblem(session_->record(line, tickMs, timeOfDay));
}

// An older Kronalt ranked the race from the protocol as it stood: its times go into the
// new record once, unmeasured, so that the race's results stay what they were.
void OpenRace::recordProtocolOfOlderFile() {
    if (!session_->recordIsNew() || !session_->timingRecord().empty())
        return;
    for (const QString& line : latestProtocol_()->lines)
        showRecordProblem(session_->record(line, std::nullopt, QDateTime()));
}

void OpenRace::showRecordProblem(const QString& problem) {
    if (problem == recordProblem_)
        return;
    recordProblem_ = problem;
    emit recordProblemChanged(problem);
}

void OpenRace::askToCorrectTime(int startNumber, std::optional<int> raceRun, QWidget* over) {
    if (session_)
        emit correctTimeAsked(startNumber, raceRun, over);
}

void OpenRace::askToLiftStatus(int startNumber, std::optional<int> raceRun, QWidget* over) {
    if (session_)
        emit liftStatusAsked(startNumber, raceRun, over);
}

void OpenRace::protocolParsed() {
    standings_->protocolChanged();
}

// The categories follow the start list at once; the places are ranked on a worker.
void OpenRace::followStartList() {
    if (session_)
        standings_->setRace(session_->startList());
    else
        standings_->clearRace();
    emit changed();
}
