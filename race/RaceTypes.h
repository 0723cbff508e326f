#pragma once

#include "protocol/format/RunStatus.h"

#include <QDate>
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
