/*
 * Formats a moment to the minute; calls within one minute give the same name.
 */
#include "protocol/format/TimeStampFileName.h"

QString TimeStampFileName(const QDateTime& now) {
    return now.toString(QStringLiteral("yyyy-MM-dd-HH-mm"))
        .replace(QLatin1Char(' '), QLatin1Char('0'));
}
