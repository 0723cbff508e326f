#pragma once

#include "protocol/format/RunStatus.h"

#include <QString>
#include <QTime>

// The lines a run writes into the time protocol. Times arrive already in their
// text form, so these functions only lay the columns out; widths are minimums
// with the text right-aligned, and a longer text is never cut.

namespace ProtocolLines {

// "H" for a command given by hand, "A" for one given by the light barrier.
QString Mark(bool barrierEventActive);

// The time of day of a start, e.g. " 9:05.03": minutes and seconds always have
// two digits, an hour below 10 keeps its leading blank.
QString TimeOfDay(const QTime& time);

// Line breaks and other control characters in the name become blanks.
QString NumberLine(int runNumber, const QString& name);
QString StartLine(const QString& mark, const QString& timeOfDay);
QString SplitLine(const QString& mark, const QString& runTime, int splitNumber,
                  const QString& lapTime);
// The stop line of a run without splits.
QString StopLine(const QString& mark, const QString& runTime);
// The stop line after splits: it closes lap `lapNumber`.
QString StopLine(const QString& mark, const QString& runTime, int lapNumber,
                 const QString& lapTime);

// A run abandoned while it was going (a false start): it ends without a time.
QString AbandonLine(const QString& mark, const QString& runTime);
// Every start after it belongs to run `raceRun` of the race: "     2. Durchgang".
QString RaceRunLine(int raceRun);
// A status set for a start number in a run of the race; the reason, one line, last.
QString StatusLine(int startNumber, int raceRun, RunStatus status, const QString& reason);
// A time of a start number in a run of the race corrected while the race is open: the
// time it had (`oldTime`, empty for none: "keine Zeit"), the new one and why, so that
// the protocol keeps both. "     Korrektur : Nr. 7, 1. Durchgang, alt 45,31, neu 45,13,
// Grund: Lichtschranke zu früh"
QString CorrectionLine(int startNumber, int raceRun, const QString& oldTime, const QString& newTime,
                       const QString& reason);
// A status of a start number in a run of the race lifted, and why:
// "     Status aufgehoben : Nr. 7, 1. Durchgang, DSQ, Grund: Protest angenommen"
QString StatusLiftedLine(int startNumber, int raceRun, RunStatus status, const QString& reason);

} // namespace ProtocolLines
