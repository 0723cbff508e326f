#include "race/OpenRace.h"

#include "race/ProtocolCatchUp.h"
#include "race/RaceFileSession.h"
#include "race/RaceRecord.h"
#include "race/ranking/RaceStandings.h"
#include "race/ranking/RankedRace.h"

namespace {

// Whether the text shown changes; it is then the new one.
bool takeNew(QString& shown, const QString& text) {
    if (text == shown)
        return false;
    shown = text;
    return true;
}

} // namespace

OpenRace::OpenRace(RaceProtocolPane pane, QObject* parent)
    : QObject(parent), pane_(std::move(pane)),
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
    showProtocolNote({});
    if (session_) {
        session_->onStartListChanged([this] { followStartList(); });
        recordProtocolOfOlderFile();
        catchUpProtocol();
    }
    followStartList();
}

void OpenRace::record(const QString& line, std::int64_t tickMs, const QDateTime& timeOfDay) {
    if (!session_)
        return;
    showProtocolNote({});
    showRecordProblem(session_->record(line, tickMs, timeOfDay));
}

// An older Kronalt ranked the race from the protocol as it stood: its times go into the
// new record once, unmeasured, so that the race's results stay what they were.
void OpenRace::recordProtocolOfOlderFile() {
    if (!session_->recordIsNew() || !session_->timingRecord().empty())
        return;
    for (const QString& line : pane_.lines())
        showRecordProblem(session_->record(line, std::nullopt, QDateTime()));
}

// The race file ahead of the backup, the protocol brought up to date from the race file
// at the next opening: a kill takes from the backup only the last lines its writer had
// not yet written, all of them in the record already. They go into the pane as the
// program wrote them, not into the record a second time. A protocol that does not end
// with the race's lines is another one (opened, or started anew): it stays as it is, and
// a quiet line says so, since the race's times are whole in the race file either way.
void OpenRace::catchUpProtocol() {
    const ProtocolCatchUp catchUp =
        CatchUpProtocol(LinesOfRecord(session_->timingRecord()), pane_.lines());
    switch (catchUp.outcome) {
    case ProtocolCatchUp::Outcome::Agrees:
        break;
    case ProtocolCatchUp::Outcome::Behind:
        pane_.restore(catchUp.missing);
        break;
    case ProtocolCatchUp::Outcome::Apart:
        showProtocolNote(QStringLiteral("Das Protokoll endet nicht mit den letzten Zeilen dieses "
                                        "Rennens; seine Zeiten stehen vollständig in der "
                                        "Renndatei."));
        break;
    }
}

void OpenRace::showProtocolNote(const QString& note) {
    if (takeNew(protocolNote_, note))
        emit protocolNoteChanged(note);
}

void OpenRace::showRecordProblem(const QString& problem) {
    if (takeNew(recordProblem_, problem))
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
