/*
 * Converts a status to its text and back, reading by comparison with the written text, so each
 * spelling stands in one place.
 */
#include "protocol/format/RunStatus.h"

#include <array>

namespace {

// A status left out here could be written but not read back.
constexpr std::array allStatuses{RunStatus::Dns, RunStatus::Dnf, RunStatus::Dsq};

} // namespace

QString RunStatusText(RunStatus status) {
    switch (status) {
    case RunStatus::Dns:
        return QStringLiteral("DNS");
    case RunStatus::Dnf:
        return QStringLiteral("DNF");
    case RunStatus::Dsq:
        return QStringLiteral("DSQ");
    }
    return QString();
}

std::optional<RunStatus> RunStatusOfText(QStringView text) {
    for (const RunStatus status : allStatuses) {
        if (text == RunStatusText(status))
            return status;
    }
    return std::nullopt;
}
