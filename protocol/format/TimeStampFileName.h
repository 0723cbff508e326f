#pragma once

#include <QDateTime>
#include <QString>

// The date and time as "yyyy-mm-dd-hh-mm" (24-hour clock), the default name of a
// saved protocol and of an exported document; no folder, no extension.
QString TimeStampFileName(const QDateTime& now);
