#pragma once

#include "protocol/format/ParsedProtocol.h"
#include "race/ranking/SharedRecord.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
class RaceSession;
class RaceStandings;

// The race file that is open, if any, for every feature that shows a race: the race
// commands open and close it, the results, the audience display, the live page and the
// broker follow it. Every line the program writes while a race is open goes into the
// race's timing record first; its standings (the categories, the places in them) are
// ranked from that record, which a hand edit of the protocol's text does not change.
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
    // A line the program is about to write into the protocol: into the open race's
    // record first. Nothing while no race is open.
    void record(const QString& line, std::int64_t tickMs, const QDateTime& timeOfDay);
    // Why the race file does not take the record's newest events; empty while it does.
    const QString& recordProblem() const { return recordProblem_; }

    // A window that shows the race asks for a time of a participant's run to be corrected,
    // or for a status to be lifted (the run of the race, when it knows it); the race's
    // commands answer with their dialog over that window. Nothing while no race is open.
    void askToCorrectTime(int startNumber, std::optional<int> raceRun, QWidget* over);
    void askToLiftStatus(int startNumber, std::optional<int> raceRun, QWidget* over);

signals:
    // A race was opened or closed, or the open race's start list changed.
    void changed();
    void recordProblemChanged(const QString& problem);
    void correctTimeAsked(int startNumber, std::optional<int> raceRun, QWidget* over);
    void liftStatusAsked(int startNumber, std::optional<int> raceRun, QWidget* over);

private:
    void followStartList();
    void showRecordProblem(const QString& problem);
    void recordProtocolOfOlderFile();

    const LatestProtocol latestProtocol_;
    std::unique_ptr<RaceSession> session_;
    RaceStandings* const standings_;
    // The record as the standings' jobs take it, without a copy of it per line.
    SharedRecord sharedRecord_;
    QString recordProblem_;
};
