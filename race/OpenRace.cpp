#include "race/OpenRace.h"

#include "race/RaceFileSession.h"
#include "race/ranking/CategoryPlaces.h"
#include "race/ranking/RaceStandings.h"

OpenRace::OpenRace(LatestProtocol latestProtocol, QObject* parent)
    : QObject(parent), latestProtocol_(std::move(latestProtocol)),
      standings_(new RaceStandings(
          [this]() -> std::function<CategoryPlaces()> {
              if (!session_)
                  return [] { return CategoryPlaces(); };
              return CategoryPlacesJob(session_->race(), session_->startList(), latestProtocol_());
          },
          this)) {}

OpenRace::~OpenRace() = default;

void OpenRace::take(std::unique_ptr<RaceSession> session) {
    session_ = std::move(session);
    if (session_)
        session_->onStartListChanged([this] { followStartList(); });
    followStartList();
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
