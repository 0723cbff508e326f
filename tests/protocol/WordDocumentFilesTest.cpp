// The Word export on the built-in word processor, through the main window's commands:
// the files it writes, and what the operator is told when it cannot write them.
#include "ProtocolWindow.h"
#include "office/BuiltInAutomation.h"
#include "office/word/WordBasicServer.h"
#include "support/ErrorReportRecorder.h"
#include "support/FileBytes.h"
#include "support/FileStatus.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace {

// Puts the main window on fakes for everything but the automation, which is the real built-in one.
// The exports therefore write true files into the fake location's documents folder.
class WordDocumentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before the window exists, so the word processor is available to its first
        // command. Its warnings are collected here, apart from the error reports that an
        // ErrorReportRecorder takes.
        registerWordBasic(automation, fake.shell, fake.location,
                          [this](const QString& message) { warnings.append(message); });
        window = std::make_unique<TFormMain>(Platform{fake.ticks, fake.wallClock, fake.location,
                                                      fake.shell, fake.help, fake.registry,
                                                      fake.serialPorts, automation, fake.modules});
        window->show();
        for (const QString& line : {QStringLiteral("Nr. 1  Anna"), QStringLiteral("START  H")})
            window->protocol().AddProtocolLine(line);
    }

    QString documents() const { return fake.location.documentsFolder() + QLatin1Char('/'); }
    // Hidden files are listed too, so a temporary file left behind by an export would make the
    // comparison fail.
    QStringList documentFiles() const {
        return QDir(documents()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Save as, type "MS Word", to the path; `beforeTheWrite` runs once the dialog has
    // closed.
    void saveAsWord(const QString& path, std::function<void()> beforeTheWrite = {}) {
        // Must be set up before the click, because the click does not return until the dialog has
        // closed. The path and the callback are captured by value since the lambda runs later,
        // inside the dialog's event loop.
        whenModalShows<QFileDialog>([path, beforeTheWrite](QFileDialog& dialog) {
            chooseFileType(dialog, QStringLiteral("MS Word (*.doc)"));
            typeFileName(dialog, path);
            acceptFileDialog(dialog);
            if (beforeTheWrite)
                beforeTheWrite();
        });
        QTest::mouseClick(window->ui().sbSave, Qt::LeftButton);
    }

    FakePlatform fake;
    BuiltInAutomation automation;
    QStringList warnings;
    // Declared last and so destroyed first, while the fakes, the automation and the warning list
    // it works with still exist.
    std::unique_ptr<TFormMain> window;
};

} // namespace

TEST_F(WordDocumentFiles, ASaveAsWordThatFailsNamesTheFileAndTheReason) {
    const QString folder = documents() + QStringLiteral("Rennen");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString protectedDocument = documents() + QStringLiteral("alt.doc");
    ASSERT_TRUE(writeBytes(protectedDocument, "{\\rtf1 alt}"));
    ASSERT_TRUE(QFile::setPermissions(protectedDocument, QFile::ReadOwner | QFile::ReadGroup));

    // The first case removes the folder after the dialog has accepted the path, so the failure
    // comes from the write and not from the dialog's own check. The second fails on a file without
    // write permission.
    const struct {
        QString path;
        std::function<void()> beforeTheWrite;
        QString reason;
    } cases[] = {
        {folder + QStringLiteral("/lauf.doc"), [folder] { QDir(folder).removeRecursively(); },
         QStringLiteral("Datei oder Verzeichnis nicht gefunden")},
        {protectedDocument, {}, QStringLiteral("Keine Berechtigung")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A new recorder for each case, so the count of exactly one message is not mixed with that
        // of the case before.
        const ErrorReportRecorder errors;
        saveAsWord(c.path, c.beforeTheWrite);
        // Has to stop the test when it fails, since front() on an empty list is undefined.
        ASSERT_EQ(errors.messages.size(), 1) << "not closed as if it were saved";
        const QString& message = errors.messages.front();
        EXPECT_TRUE(message.startsWith(
            QStringLiteral("Das Word-Dokument konnte nicht gespeichert werden:\n") +
            QDir::toNativeSeparators(c.path) + QLatin1Char('\n')))
            << message.toStdString();
        EXPECT_TRUE(message.contains(c.reason)) << message.toStdString();
    }
    // The failed save must leave the existing document as it was, in content and in status.
    EXPECT_EQ(readBytes(protectedDocument), QByteArray("{\\rtf1 alt}"));
    EXPECT_EQ(fileStatus(protectedDocument), QStringLiteral("440 0 0"));
}

TEST_F(WordDocumentFiles, TwoExportsWithinAMinuteKeepTwoDocuments) {
    window->ui().bWord->click();
    // The fake clock stands still, so the second export arrives at the same name and has to take
    // the suffix " (2)" instead of overwriting the first. The extra line makes the two documents
    // differ.
    window->protocol().AddProtocolLine(QStringLiteral("STOPP  H"));
    window->ui().bWord->click();

    // Sorted by name, the second document comes first, because a space sorts before a dot. The
    // shell's list below is in the order of opening.
    EXPECT_EQ(documentFiles(), (QStringList{QStringLiteral("2026-12-16-09-05 (2).doc"),
                                            QStringLiteral("2026-12-16-09-05.doc")}));
    ASSERT_EQ(fake.shell.opened.size(), 2u);
    EXPECT_EQ(fake.shell.opened.at(0),
              QUrl::fromLocalFile(documents() + QStringLiteral("2026-12-16-09-05.doc")));
    EXPECT_EQ(fake.shell.opened.at(1),
              QUrl::fromLocalFile(documents() + QStringLiteral("2026-12-16-09-05 (2).doc")));
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(WordDocumentFiles, InMsWordSaysWhereTheDocumentIsWhenNoApplicationOpensIt) {
    // Makes the fake shell report that it could not open the document. Saving has worked by then,
    // so the operator gets a warning with the path and no error report.
    fake.shell.opens = false;
    const ErrorReportRecorder errors;
    window->ui().bWord->click();

    const QString document = documents() + QStringLiteral("2026-12-16-09-05.doc");
    EXPECT_TRUE(QFile::exists(document));
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Das Dokument wurde gespeichert, lässt sich "
                                                   "aber nicht öffnen:\n") +
                                    QDir::toNativeSeparators(document)});
    EXPECT_TRUE(errors.messages.isEmpty()) << "saved: no failure";
}
