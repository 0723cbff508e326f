#pragma once

#include <QString>

// The system's reasons for a failed operation, in German as the user reads them
// everywhere else in the program, whatever language the machine is set to.
namespace SystemErrorText {

// Where the German text of an error code comes from.
enum class Source {
    // The C library's German catalogue, read through a German locale of the
    // system; a machine without one falls back to the table below.
    SystemCatalogue,
    // The program's own table of the common codes: German on any machine.
    OwnTable,
};

// The German text of an errno code: the system's catalogue where it has one, our
// table otherwise. A code neither knows keeps the C library's text and shows the
// number.
QString german(int errorCode);
QString german(int errorCode, Source source);

// Whether this machine gives the C library's texts in German (a German locale and
// the library's translations are installed).
bool systemCatalogueIsGerman();

// Qt reports a failed file operation with the C library's text of errno. This finds
// the code behind such a text and gives its German form; a text that is no errno
// text comes back unchanged.
QString germanReason(const QString& systemText);

} // namespace SystemErrorText
