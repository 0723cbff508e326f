#pragma once

#include "protocol/format/ParsedProtocol.h"

#include <QObject>
#include <functional>
#include <memory>

class RaceSession;
class RaceStandings;

// The race file that is open, if any, for every feature that shows a race: the race
// commands open and close it, the results, the audience display, the live page and the
// broker follow it. Its standings (the categories, the places in them) are ranked from
// the newest reading of the protocol.
class OpenRace final : public QObject {
    Q_OBJECT
public:
    using LatestProtocol = std::function<ParsedProtocolPtr()>;

    explicit OpenRace(LatestProtocol latestProtocol, QObject* parent = nullptr);
    ~OpenRace() override;

    // Nothing while no race is open.
    RaceSession* session() const { return session_.get(); }
    // Replaces the open race; nothing closes it.
    void take(std::unique_ptr<RaceSession> session);
    RaceStandings& standings() const { return *standings_; }
    // The protocol was read again: the places follow.
    void protocolParsed();

signals:
    // A race was opened or closed, or the open race's start list changed.
    void changed();

private:
    void followStartList();

    const LatestProtocol latestProtocol_;
    std::unique_ptr<RaceSession> session_;
    RaceStandings* const standings_;
};
