#pragma once

#include "protocol/format/RunStatus.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The race as its file holds it.
struct Race {
    QString name;
    QDate date;
    QString place;
    QString organiser;
    int runCount = 1; // 1 or 2 runs ("1. Durchgang", "2. Durchgang")
};

// One line of the start list; the list's order is the start order.
struct Participant {
    int startNumber = 0;
    QString surname;
    QString firstName;
    QString club;
    QString category;
    std::optional<int> yearOfBirth;
};

// A status of one start number in one run of the race (from 1); a DSQ names its reason.
struct StatusEntry {
    int startNumber = 0;
    int run = 1;
    RunStatus status = RunStatus::Dnf;
    QString reason;
};

// A finished run of a start number in one run of the race, as the protocol timed it.
struct TimedRun {
    int startNumber = 0;
    int run = 1;
    std::int32_t milliseconds = 0;
    int fractionDigits = 2; // the resolution it was timed with
    QString timeText;       // as the protocol writes it
};

// What one line of the race's timing record is. A correction gives a time of a start
// number in a run of the race anew, a status lifted takes one back: both written by the
// operator's commands while the race is open, never read from the protocol's text.
enum class TimingEventKind {
    Number,
    Start,
    Split,
    Stop,
    Abandon,
    Status,
    RaceRun,
    Remark,
    Correction,
    StatusLifted
};

// One event of the race's timing record: a line the program wrote into the protocol
// while the race was open, stored in the race file before the protocol took it. The
// race's results are read from the record, not from the protocol's text, which the
// operator may edit.
struct TimingEvent {
    std::int64_t sequence = 0; // from 1, in the order of the protocol's lines
    TimingEventKind kind = TimingEventKind::Remark;
    // Of the run the line belongs to, or the one a status or correction names.
    std::optional<int> startNumber;
    int raceRun = 1;  // the run of the race in force, or the one a status or correction names
    QString mark;     // "H" or "A"; empty for lines without one
    QString timeText; // the time as written (a correction's new one); empty for lines without
    std::optional<std::int64_t> tickMs; // the monotonic clock when it was written
    QDateTime timeOfDay;                // the wall clock when it was written
    QString line;                       // the protocol line as written

    friend bool operator==(const TimingEvent&, const TimingEvent&) = default;
};
