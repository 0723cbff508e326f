#pragma once

#include <QString>

// The system's reasons for a failed file operation, in German as the user reads
// them everywhere else in the program.
namespace SystemErrorText {

// The German text of an errno code; an unknown code keeps the C library's text
// and shows the number.
QString german(int errorCode);

// Qt reports a failed file operation with the C library's English text of errno.
// This finds the code behind such a text and gives its German form; a text that
// is no errno text comes back unchanged.
QString germanReason(const QString& systemText);

} // namespace SystemErrorText
