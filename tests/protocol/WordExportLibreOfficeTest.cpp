// The document the built-in word processor writes, read by an independent reader:
// LibreOffice Writer converts it to plain text, which must show every protocol line
// exactly, blanks included, in order, and to HTML, which shows its page heading.
#include "app/TFormMain.h"
#include "office/BuiltInAutomation.h"
#include "office/word/WordBasicServer.h"
#include "protocol/ProtocolPane.h"
#include "support/FakePlatform.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Plain text as LibreOffice writes it when asked for UTF-8 (else it takes the
// session's encoding, ASCII in the C locale): perhaps with a byte order mark, lines
// ended by LF (CR LF tolerated), the last one perhaps without.
QStringList textLines(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = QString::fromUtf8(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The text of the page heading in LibreOffice's HTML form of a document, tags and
// line breaks taken out.
QString headingOfHtml(const QString& html) {
    static const QRegularExpression header(QStringLiteral("<div title=\"header\">(.*?)</div>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QString heading = header.match(html).captured(1);
    heading.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return heading.simplified();
}

// Writer's plain text filter, in UTF-8 whatever the session's locale.
const QString plainText = QStringLiteral("txt:Text (encoded):UTF8");

class WordExportInLibreOffice : public ::testing::Test {
protected:
    void SetUp() override {
        soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed";
        registerWordBasic(automation, fake.shell, fake.location, {});
    }

    // The protocol through "In MS Word" of a main window on the built-in server; the
    // document's path.
    QString exportProtocol(const QStringList& protocol) {
        TFormMain window(Platform{fake.ticks, fake.wallClock, fake.location, fake.shell, fake.help,
                                  fake.registry, fake.serialPorts, automation, fake.modules});
        for (const QString& line : protocol)
            window.protocol().AddProtocolLine(line);
        window.ui().bWord->click();
        return fake.location.documentsFolder() + QStringLiteral("/2026-12-16-09-05.doc");
    }

    // LibreOffice's conversion of the document to the format (plainText, "html"): the
    // converted file's bytes.
    QByteArray convert(const QString& document, const QString& format, const QString& extension) {
        QProcess convert;
        convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + work.path() +
                                    QStringLiteral("/profile"),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                format, QStringLiteral("--outdir"), work.path(), document});
        if (!convert.waitForFinished(150'000)) {
            ADD_FAILURE() << "LibreOffice did not finish";
            return {};
        }
        QFile converted(work.path() + QLatin1Char('/') + QFileInfo(document).completeBaseName() +
                        extension);
        if (!converted.open(QIODevice::ReadOnly))
            ADD_FAILURE() << convert.readAllStandardError().toStdString();
        return converted.readAll();
    }

    QString soffice;
    FakePlatform fake;
    BuiltInAutomation automation;
    QTemporaryDir work;
};

} // namespace

TEST_F(WordExportInLibreOffice, ShowsEveryProtocolLineExactly) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(KRONALT_SOURCE_DIR "/data/Kronalt.doc"),
                            fake.location.pathWithExtension(QStringLiteral(".doc"))));
    const QStringList protocol{
        QStringLiteral("Nr. 1     Jürg {\\rtf1} \\par C:\\Läufe\\"),
        QStringLiteral("START   H   09:05:03"),
        QStringLiteral("SPLIT 1 H       1.05,43       1.05,43   Einsatz 5 €"),
        QString(),
        QStringLiteral("   {\\b fett}   }{   \\\\   "),
        QStringLiteral("STOPP   H       2.10,07"),
    };
    const QString document = exportProtocol(protocol);
    ASSERT_TRUE(QFile::exists(document));
    ASSERT_EQ(fake.shell.opened.size(), 1u) << "shown: opened in the desktop's application";

    EXPECT_EQ(textLines(convert(document, plainText, QStringLiteral(".txt"))), protocol);
}

TEST_F(WordExportInLibreOffice, WithoutAStartingDocumentTheHeadingIsTheStartingDocumentsOwn) {
    const QStringList protocol{QStringLiteral("Nr. 1  Anna"), QString(),
                               QStringLiteral("STOPP   H       2.10,07")};
    const QString withoutStartingDocument = exportProtocol(protocol);
    ASSERT_TRUE(QFile::exists(withoutStartingDocument))
        << "a missing starting document is no failure";
    ASSERT_TRUE(QFile::copy(QStringLiteral(KRONALT_SOURCE_DIR "/data/Kronalt.doc"),
                            fake.location.pathWithExtension(QStringLiteral(".doc"))));
    exportProtocol(protocol);
    const QString fromStartingDocument =
        fake.location.documentsFolder() + QStringLiteral("/2026-12-16-09-05 (2).doc");
    ASSERT_TRUE(QFile::exists(fromStartingDocument));

    EXPECT_EQ(textLines(convert(withoutStartingDocument, plainText, QStringLiteral(".txt"))),
              protocol);
    const QString heading = headingOfHtml(QString::fromUtf8(
        convert(withoutStartingDocument, QStringLiteral("html"), QStringLiteral(".html"))));
    EXPECT_EQ(heading, QStringLiteral("Zeitenprotokoll"));
    EXPECT_EQ(heading, headingOfHtml(QString::fromUtf8(convert(
                           fromStartingDocument, QStringLiteral("html"), QStringLiteral(".html")))))
        << "the heading of an export from the starting document that comes with the program";
}
