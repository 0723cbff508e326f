#pragma once

#include <QDateTime>
#include <QString>

// The date panel's text: the German short date with a four-digit year, three blanks
// and the short time without seconds ("14.12.2025   18:05"), whatever the locale
// the process runs under: the whole interface is German.
inline QString DatePanelText(const QDateTime& now) {
    return now.toString(QStringLiteral("dd.MM.yyyy   HH:mm"));
}
