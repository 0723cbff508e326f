#pragma once

#include "protocol/format/ProtocolRuns.h"
#include "protocol/format/ProtocolSnapshot.h"

#include <QStringList>
#include <memory>

// The protocol as it stood at one moment, read once: its text, its lines and what the
// one reader makes of them (runs, statuses, the run of the race). Shared read-only by
// every reader of the protocol, on any thread, so a burst of changes is read once
// however many windows follow it.
struct ParsedProtocol {
    ProtocolSnapshot snapshot;
    QStringList lines;
    ProtocolReading reading;
};

using ParsedProtocolPtr = std::shared_ptr<const ParsedProtocol>;

// Reads a snapshot; the work of a worker thread for a long protocol.
ParsedProtocolPtr ParseProtocol(ProtocolSnapshot snapshot);
// The reading of no protocol at all, for readers that start before the first one.
ParsedProtocolPtr EmptyParsedProtocol();
