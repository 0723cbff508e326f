/*
 * Turns a snapshot into its lines and runs and hands out all three as one shared, constant object.
 */
#include "protocol/format/ParsedProtocol.h"

ParsedProtocolPtr ParseProtocol(ProtocolSnapshot snapshot) {
    auto parsed = std::make_shared<ParsedProtocol>();
    parsed->lines = LinesOfSnapshot(snapshot);
    // Moved only now, because LinesOfSnapshot needs it first.
    parsed->snapshot = std::move(snapshot);
    parsed->reading = ReadProtocolRuns(parsed->lines);
    return parsed;
}

ParsedProtocolPtr EmptyParsedProtocol() {
    static const ParsedProtocolPtr empty = std::make_shared<const ParsedProtocol>();
    return empty;
}
