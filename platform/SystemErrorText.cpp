#include "platform/SystemErrorText.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>
#include <optional>

namespace {

struct TableText {
    int code;
    const char* text;
};

// The common codes of files and serial devices, in the words of the C library's
// German translation, for machines that have no German locale.
constexpr TableText ownTable[] = {
    {EPERM, "Die Operation ist nicht erlaubt"},
    {ENOENT, "Datei oder Verzeichnis nicht gefunden"},
    {EINTR, "Unterbrechung während des Betriebssystemaufrufs"},
    {EIO, "Eingabe-/Ausgabefehler"},
    {ENXIO, "Kein passendes Gerät bzw. keine passende Adresse gefunden"},
    {EBADF, "Ungültiger Dateideskriptor"},
    {EAGAIN, "Die Ressource ist zur Zeit nicht verfügbar"},
    {ENOMEM, "Nicht genügend Hauptspeicher verfügbar"},
    {EACCES, "Keine Berechtigung"},
    {EBUSY, "Das Gerät oder die Ressource ist belegt"},
    {EEXIST, "Die Datei existiert bereits"},
    {EXDEV, "Ungültiger Link über Gerätegrenzen hinweg"},
    {ENODEV, "Kein passendes Gerät gefunden"},
    {ENOTDIR, "Ist kein Verzeichnis"},
    {EISDIR, "Ist ein Verzeichnis"},
    {EINVAL, "Das Argument ist ungültig"},
    {ENFILE, "Zu viele offene Dateien im System"},
    {EMFILE, "Zu viele offene Dateien"},
    {ENOTTY, "Unpassender IOCTL (I/O-Control) für das Gerät"},
    {ETXTBSY, "Das Programm kann nicht ausgeführt oder verändert werden (busy)"},
    {EFBIG, "Die Datei ist zu groß"},
    {ENOSPC, "Auf dem Gerät ist kein Speicherplatz mehr verfügbar"},
    {ESPIPE, "Nicht erlaubter Seek"},
    {EROFS, "Das Dateisystem ist nur lesbar"},
    {EMLINK, "Zu viele Links"},
    {EPIPE, "Datenübergabe unterbrochen (broken pipe)"},
    {ENAMETOOLONG, "Der Dateiname ist zu lang"},
    {ENOTEMPTY, "Das Verzeichnis ist nicht leer"},
    {ELOOP, "Zu viele Ebenen aus symbolischen Links"},
    {EOVERFLOW, "Der Wert ist zu groß für den definierten Datentyp"},
    {EOPNOTSUPP, "Die Operation wird nicht unterstützt"},
    {ETIMEDOUT, "Die Wartezeit für die Verbindung ist abgelaufen"},
    {ESTALE, "Veraltete Dateizugriffsnummer (file handle)"},
    {EREMOTEIO, "Ein-/Ausgabefehler der Gegenstelle (remote)"},
    {EDQUOT, "Der zugewiesene Plattenplatz (Quota) ist überschritten"},
    {ENOMEDIUM, "Kein Medium gefunden"},
};

// Linux numbers its codes from 1 up to this one (EHWPOISON).
constexpr int highestErrorCode = 133;

std::optional<QString> tableText(int errorCode) {
    for (const TableText& entry : ownTable)
        if (entry.code == errorCode)
            return QString::fromUtf8(entry.text);
    return std::nullopt;
}

// The C library's texts in English and, where the system has a German locale, in
// German. strerror_l reads a locale object of its own, so nothing here changes the
// program's locale or depends on it.
class CLibraryTexts {
public:
    CLibraryTexts()
        : english_(newlocale(LC_ALL_MASK, "C", nullptr)), german_(firstGermanLocale()) {}
    ~CLibraryTexts() {
        for (locale_t locale : {english_, german_})
            if (locale != nullptr)
                freelocale(locale);
    }
    CLibraryTexts(const CLibraryTexts&) = delete;
    CLibraryTexts& operator=(const CLibraryTexts&) = delete;

    QString english(int errorCode) const {
        return english_ != nullptr ? QString::fromUtf8(strerror_l(errorCode, english_))
                                   : QString::fromLocal8Bit(std::strerror(errorCode));
    }

    // Nothing when there is no German locale, or when the library's translations are
    // not installed and the German locale still speaks English.
    std::optional<QString> german(int errorCode) const {
        if (german_ == nullptr)
            return std::nullopt;
        const QString text = QString::fromUtf8(strerror_l(errorCode, german_));
        if (text.isEmpty() || text == english(errorCode))
            return std::nullopt;
        return text;
    }

private:
    // The texts come in the locale's character set: only UTF-8 locales are asked.
    static locale_t firstGermanLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_AT.UTF-8", "de_CH.UTF-8", "de_LU.UTF-8",
                                 "de_BE.UTF-8", "de_LI.UTF-8", "de_IT.UTF-8"})
            if (locale_t locale = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, name, nullptr))
                return locale;
        return nullptr;
    }

    locale_t english_;
    locale_t german_;
};

const CLibraryTexts& cLibrary() {
    static const CLibraryTexts texts;
    return texts;
}

QString withNumber(int errorCode) {
    return QStringLiteral("%1 (Fehler %2)").arg(cLibrary().english(errorCode)).arg(errorCode);
}

} // namespace

namespace SystemErrorText {

QString german(int errorCode, Source source) {
    if (source == Source::SystemCatalogue)
        if (std::optional<QString> text = cLibrary().german(errorCode))
            return *text;
    return tableText(errorCode).value_or(withNumber(errorCode));
}

QString german(int errorCode) {
    return german(errorCode, Source::SystemCatalogue);
}

bool systemCatalogueIsGerman() {
    return cLibrary().german(ENOENT).has_value();
}

QString germanReason(const QString& systemText) {
    // Qt takes the text in the program's locale, which may be English or the user's.
    for (int code = 1; code <= highestErrorCode; ++code)
        if (systemText == cLibrary().english(code) ||
            systemText == QString::fromLocal8Bit(std::strerror(code)))
            return german(code);
    return systemText;
}

} // namespace SystemErrorText
