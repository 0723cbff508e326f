#pragma once

#include <QStringList>

// The protocol at a race's opening held against the race's record. Each line the program
// writes while a race is open goes into the race file first (one transaction, synced)
// and then into the pane, whose backup a thread of its own writes a little later: a kill
// leaves the race file ahead of the backup by the lines that writer had not yet written,
// never behind. Those lines are the record's last ones, and the protocol restored from
// the backup at the next start lacks them at its end; at the next opening of the race
// they are put back.
//
// The rule, on the record's order and the protocol's last lines alone: the record without
// its last k lines (k from 0 to MostLinesAKillTakes) fits when the protocol ends with that
// record's last LinesThatMustMatch lines (all of them when it has fewer; an empty pane
// alone fits a record missing whole, as a kill before the backup's first write leaves it).
// Exactly one k must fit; when none does, or several do (lines that repeat all through
// the compared stretch, such as empty lines), the protocol is not the race's: another
// was opened or a new one started, and nothing is put back.
struct ProtocolCatchUp {
    enum class Outcome {
        // The protocol ends with the record's last lines (or the record is empty).
        Agrees,
        // The protocol ends with the record's lines before `missing`.
        Behind,
        // The protocol's end is not the record's.
        Apart,
    };
    Outcome outcome = Outcome::Agrees;
    // The record's last lines that the protocol lacks, in their order; only when behind.
    QStringList missing;
};

// More than the lines the backup's writer can fall behind by in a kill: the lines written
// during a write or two of the backup file (a few events, each of one to three lines).
inline constexpr qsizetype MostLinesAKillTakes = 32;
// Enough of the record that the protocol's last lines name one place in it.
inline constexpr qsizetype LinesThatMustMatch = 16;

ProtocolCatchUp CatchUpProtocol(const QStringList& record, const QStringList& protocol);
