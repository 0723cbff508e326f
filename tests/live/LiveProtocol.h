#pragma once

#include "protocol/format/ParsedProtocol.h"

#include <QString>
#include <QStringList>
#include <tuple>
#include <vector>

// A protocol as the run commands write it; a run with an empty stop is still going.
inline QStringList LiveProtocolOf(const std::vector<std::tuple<int, QString, QString>>& runs) {
    QStringList lines;
    for (const auto& [number, name, stop] : runs) {
        lines << QStringLiteral("     Nr. : %1 %2").arg(number).arg(name)
              << QStringLiteral("H  Start : 00:00.00,00  10:00.00");
        if (!stop.isEmpty())
            lines << QStringLiteral("H  Stopp :%1").arg(stop, 12) << QString();
    }
    return lines;
}

// The reading of such a protocol, as the protocol's feed hands it on.
inline ParsedProtocolPtr ParsedLiveProtocol(const QStringList& lines) {
    return ParseProtocol(SnapshotOfLines(lines));
}
