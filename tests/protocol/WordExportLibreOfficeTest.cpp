// The document the built-in word processor writes, read by an independent reader:
// LibreOffice Writer converts it to plain text, which must show every protocol line
// exactly, blanks included, in order.
#include "app/TFormMain.h"
#include "office/BuiltInAutomation.h"
#include "office/word/WordBasicServer.h"
#include "protocol/ProtocolPane.h"
#include "support/FakePlatform.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Plain text as LibreOffice writes it: UTF-8 with a byte order mark, lines ended
// by LF (CR LF tolerated), the last one perhaps without.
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

} // namespace

TEST(WordExportInLibreOffice, ShowsEveryProtocolLineExactly) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";

    FakePlatform fake;
    BuiltInAutomation automation;
    registerWordBasic(automation, fake.shell, fake.location);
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
    {
        TFormMain window(Platform{fake.ticks, fake.wallClock, fake.location, fake.shell, fake.help,
                                  fake.registry, fake.serialPorts, automation});
        for (const QString& line : protocol)
            window.protocol().AddProtocolLine(line);
        window.ui().bWord->click();
    }
    const QString document =
        fake.location.documentsFolder() + QStringLiteral("/2026-12-16-09-05.doc");
    ASSERT_TRUE(QFile::exists(document));
    ASSERT_EQ(fake.shell.opened.size(), 1u) << "shown: opened in the desktop's application";

    QTemporaryDir work;
    QProcess convert;
    convert.start(
        soffice,
        {QStringLiteral("-env:UserInstallation=file://") + work.path() + QStringLiteral("/profile"),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text"),
         QStringLiteral("--outdir"), work.path(), document});
    ASSERT_TRUE(convert.waitForFinished(150'000)) << "LibreOffice did not finish";
    QFile text(work.path() + QStringLiteral("/2026-12-16-09-05.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << convert.readAllStandardError().toStdString();

    EXPECT_EQ(textLines(text.readAll()), protocol);
}
