#include "platform/SystemErrorText.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// The texts of the C library's German translation.
const std::array<std::pair<int, const char*>, 18> germanTexts{{
    {EPERM, "Die Operation ist nicht erlaubt"},
    {ENOENT, "Datei oder Verzeichnis nicht gefunden"},
    {EIO, "Eingabe-/Ausgabefehler"},
    {EACCES, "Keine Berechtigung"},
    {EBUSY, "Das Gerät oder die Ressource ist belegt"},
    {EEXIST, "Die Datei existiert bereits"},
    {ENOTDIR, "Ist kein Verzeichnis"},
    {EISDIR, "Ist ein Verzeichnis"},
    {EINVAL, "Das Argument ist ungültig"},
    {EMFILE, "Zu viele offene Dateien"},
    {ETXTBSY, "Das Programm kann nicht ausgeführt oder verändert werden"},
    {EFBIG, "Die Datei ist zu groß"},
    {ENOSPC, "Auf dem Gerät ist kein Speicherplatz mehr verfügbar"},
    {EROFS, "Das Dateisystem ist nur lesbar"},
    {ENAMETOOLONG, "Der Dateiname ist zu lang"},
    {ELOOP, "Zu viele Ebenen aus symbolischen Verknüpfungen"},
    {EDQUOT, "Der zugewiesene Plattenplatz (Quota) ist überschritten"},
    {ENXIO, "Kein solches Gerät oder keine solche Adresse"},
}};

QString cLibraryText(int errorCode) {
    return QString::fromLocal8Bit(std::strerror(errorCode));
}

} // namespace

namespace SystemErrorText {

QString german(int errorCode) {
    for (const auto& [code, text] : germanTexts)
        if (code == errorCode)
            return QString::fromUtf8(text);
    return QStringLiteral("%1 (Fehler %2)").arg(cLibraryText(errorCode)).arg(errorCode);
}

QString germanReason(const QString& systemText) {
    for (const auto& [code, text] : germanTexts)
        if (systemText == cLibraryText(code))
            return QString::fromUtf8(text);
    return systemText;
}

} // namespace SystemErrorText
