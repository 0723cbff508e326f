/*
 * Finds how many of the record's last lines the protocol lacks by trying each possible count and
 * accepting the result only if a single count fits.
 */
#include "race/ProtocolCatchUp.h"

#include <algorithm>
#include <optional>

namespace {

// Whether the protocol ends with the record's lines before its last `missing` ones.
bool endsWithRecordBefore(const QStringList& protocol, const QStringList& record,
                          qsizetype missing) {
    const qsizetype before = record.size() - missing;
    const qsizetype compared = std::min(LinesThatMustMatch, before);
    if (compared == 0)
        return protocol.isEmpty();
    return protocol.size() >= compared && std::equal(protocol.cend() - compared, protocol.cend(),
                                                     record.cbegin() + (before - compared));
}

} // namespace

ProtocolCatchUp CatchUpProtocol(const QStringList& record, const QStringList& protocol) {
    if (record.isEmpty())
        return {};
    std::optional<qsizetype> fits;
    for (qsizetype missing = 0; missing <= std::min(MostLinesAKillTakes, record.size());
         ++missing) {
        if (!endsWithRecordBefore(protocol, record, missing))
            continue;
        // The loop goes on after the first fit just to get here: a second fit makes the place
        // ambiguous.
        if (fits)
            return {.outcome = ProtocolCatchUp::Outcome::Apart, .missing = {}};
        fits = missing;
    }
    if (!fits)
        return {.outcome = ProtocolCatchUp::Outcome::Apart, .missing = {}};
    if (*fits == 0)
        return {};
    return {.outcome = ProtocolCatchUp::Outcome::Behind, .missing = record.last(*fits)};
}
