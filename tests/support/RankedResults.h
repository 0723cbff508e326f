#pragma once

#include "protocol/format/TimeText.h"
#include "results/ResultsList.h"

// The results list of a protocol ranked by time, its times in the text form the results
// window writes, with the digits each run was timed with. Header only: whoever includes
// it links the protocol and run model libraries.
inline ResultsTable RankedResultsTable(const QStringList& protocol) {
    const ProtocolReading reading = ReadProtocolRuns(protocol);
    return BuildResultsTable(reading.runs, RankRuns(reading.runs, ResultsOrder::ByTime), 0,
                             [](const ProtocolTime& time) {
                                 return TimeToText(time.milliseconds, time.fractionDigits);
                             });
}
