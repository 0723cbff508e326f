#include "platform/SystemErrorText.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <gtest/gtest.h>
#include <locale.h>

namespace {

using SystemErrorText::Source;

struct ErrorCase {
    int code;
    const char* tableText;
    const char* word; // in the text of any German translation of the C library
};

// The codes a serial port and a protocol file meet most.
const ErrorCase commonErrors[] = {
    {ENOTTY, "Unpassender IOCTL (I/O-Control) für das Gerät", "Gerät"},
    {EACCES, "Keine Berechtigung", "Berechtigung"},
    {ENOENT, "Datei oder Verzeichnis nicht gefunden", "nicht gefunden"},
    {EBUSY, "Das Gerät oder die Ressource ist belegt", "belegt"},
};

// The C library's text in the C locale, as Qt's error texts give it there.
QString english(int code) {
    const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    const QString text = QString::fromLocal8Bit(strerror_l(code, c));
    freelocale(c);
    return text;
}

TEST(SystemErrorText, OwnTableIsGermanOnAMachineWithoutGermanLocales) {
    for (const ErrorCase& error : commonErrors) {
        SCOPED_TRACE(error.code);
        EXPECT_EQ(SystemErrorText::german(error.code, Source::OwnTable),
                  QString::fromUtf8(error.tableText));
    }
    EXPECT_EQ(SystemErrorText::german(EDOM, Source::OwnTable),
              QStringLiteral("Numerical argument out of domain (Fehler 33)"))
        << "a rare code keeps the English text and its number";
}

// The test command installs a German locale and the C library's translations, so the
// catalogue is asked here; its words may differ from one library version to the next.
TEST(SystemErrorText, SystemCatalogueGivesTheCLibrarysGermanText) {
    ASSERT_TRUE(SystemErrorText::systemCatalogueIsGerman())
        << "no German locale: bash scripts/install-deps.sh --tests makes de_DE.UTF-8";
    for (const ErrorCase& error : commonErrors) {
        SCOPED_TRACE(error.code);
        const QString text = SystemErrorText::german(error.code);
        EXPECT_NE(text, english(error.code));
        EXPECT_TRUE(text.contains(QString::fromUtf8(error.word))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Fehler"))) << "no number for a known code";
    }
    EXPECT_TRUE(SystemErrorText::german(EDOM).contains(QStringLiteral("Definitionsbereich")))
        << "the catalogue knows the codes our table leaves out";
}

TEST(SystemErrorText, QtsTextOfAnErrorBecomesGerman) {
    for (const ErrorCase& error : commonErrors)
        EXPECT_EQ(SystemErrorText::germanReason(english(error.code)),
                  SystemErrorText::german(error.code));
    EXPECT_EQ(SystemErrorText::germanReason(QStringLiteral("Unknown error")),
              QStringLiteral("Unknown error"));
}

} // namespace
