#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// A status of a start number in one run of a race: did not start, did not finish,
// disqualified. The protocol writes it, the race file stores it, the ranking places it.
enum class RunStatus { Dns, Dnf, Dsq };

// The one text of a status, as the protocol, the race file, lists and files show it:
// "DNS", "DNF", "DSQ".
QString RunStatusText(RunStatus status);

// The status whose text is `text`; none for any other text.
std::optional<RunStatus> RunStatusOfText(QStringView text);
