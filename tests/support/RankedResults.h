#pragma once

#include "protocol/format/TimeText.h"
#include "results/ResultsList.h"

// The results list of a protocol ranked by time, its times in the display's text form
// as the results window writes them. Header only: whoever includes it links the
// protocol and run model libraries.
inline ResultsTable RankedResultsTable(const QStringList& protocol, int resolution) {
    const ProtocolReading reading = ReadProtocolRuns(protocol);
    return BuildResultsTable(reading.runs, RankRuns(reading.runs, resolution, ResultsOrder::ByTime),
                             resolution, 0, [](const ProtocolTime& shown) {
                                 return TimeToText(shown.milliseconds, shown.fractionDigits);
                             });
}
