#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>

// A time text as TimeToText writes it ("1:02.03,04", "1.05,4", "59", "0,00") back in
// milliseconds; nothing for a text of another form.
std::optional<std::int32_t> TextToTime(QStringView text);

// The run time of the last split line of the protocol's last run: the lines from
// the end back to its start line. Nothing when that run has no split line, so a
// resumed run's next split measures its lap from the start.
std::optional<std::int32_t> LastSplitRunTime(const QStringList& protocolLines);

// The longest interruption a run can be resumed after: the display shows 99 hours
// at most and would start again from zero.
inline constexpr std::int64_t MaxResumableMilliseconds = 99LL * 3'600'000;

// The message that tells why a stored start this old is not offered for resuming.
QString TooOldToResumeText(std::int64_t elapsedMilliseconds);
