/*
 * Drives the Word.Basic server by member name against a fake shell and fake folders. FileOpen or
 * FileNew provides the document, Insert writes at its insertion point and FileSaveAs stores it,
 * after which the tests read the file back with RtfReader. Releasing a server that was shown
 * passes the saved document to the shell, so blocks and temporaries decide when that happens.
 * Errors during a call are thrown as EAutomationError, while a failed opening on release goes to
 * the callback that fills failures.
 */
#include "office/word/WordBasicServer.h"

#include "office/BuiltInAutomation.h"
#include "office/word/RtfReader.h"
#include "office/word/WordDocument.h"
#include "support/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class WordBasic : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts from this document with a
    // heading and one paragraph.
    WordBasic() {
        writeFile(startingDocument, "{\\rtf1{\\header Zeitenprotokoll\\par}\\pard Vorlage\\par}");
    }

    // ASSERT macros return from the enclosing function and so need one that returns void.
    // readDocument returns a value and has to use EXPECT, going on with empty content when the
    // file does not open.
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static WordDocument readDocument(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return RtfReader::read(file.readAll());
    }

    std::shared_ptr<AutomationObject> start() {
        // The callback captures the fixture, so a server must be released before the test body
        // ends, which holding it in a local variable or temporary ensures.
        return std::make_shared<WordBasicServer>(
            fake.shell, fake.location.documentsFolder(),
            [this](const QString& message) { failures.append(message); });
    }
    QString document(const QString& name) const {
        return fake.location.documentsFolder() + QLatin1Char('/') + name;
    }

    // Opens the starting document, inserts the text and saves under the name.
    void exportTo(AutomationObject& word, const QString& name) {
        word.call(QStringLiteral("FileOpen"), {startingDocument});
        word.call(QStringLiteral("Insert"), {QStringLiteral("Nr. 1\r\nSTART\r\n")});
        word.call(QStringLiteral("FileSaveAs"), {name});
    }

    FakePlatform fake;
    // Has to stay below fake, because this initializer already asks it for the path.
    const QString startingDocument = fake.location.pathWithExtension(QStringLiteral(".doc"));
    QStringList failures;
};

// Gives back the message for an exact comparison; the fixed text at the end makes a call that did
// not throw fail that comparison.
std::string failureText(const std::function<void()>& action) {
    try {
        action();
    } catch (const EAutomationError& error) {
        return error.what();
    }
    return "no EAutomationError";
}

} // namespace

TEST_F(WordBasic, InsertsAtTheStartOfTheOpenedDocumentAndSavesABareNameInDocuments) {
    const auto word = start();
    exportTo(*word, QStringLiteral("2026-12-16-09-05.doc"));

    // The text was inserted in front of "Vorlage" because the insertion point of an opened
    // document is at its start. The heading comes along unchanged from the starting document.
    const WordDocument saved =
        readDocument(fake.location.documentsFolder() + QStringLiteral("/2026-12-16-09-05.doc"));
    EXPECT_EQ(saved.pageHeading(), QStringList{QStringLiteral("Zeitenprotokoll")});
    EXPECT_EQ(saved.paragraphs(), (QStringList{"Nr. 1", "START", "Vorlage"}));
}

TEST_F(WordBasic, SavesAFullPathWhereItSaysWhateverTheExtension) {
    const QString path = fake.location.folder() + QStringLiteral("protokoll.txt");
    // A full path is used as it stands, outside the documents folder. The reader accepts plain
    // text too, so the comparison covers place and content, not the file format.
    exportTo(*start(), path);
    EXPECT_EQ(readDocument(path).paragraphs(), (QStringList{"Nr. 1", "START", "Vorlage"}));
}

TEST_F(WordBasic, ShownDocumentOpensInTheDesktopOnceReleasedUnlessClosed) {
    // This save also occupies the name gezeigt.doc, which is why the shown document below ends up
    // as "gezeigt (2).doc".
    exportTo(*start(), QStringLiteral("gezeigt.doc"));
    EXPECT_TRUE(fake.shell.opened.empty()) << "not shown: stays with the server";

    {
        const auto word = start();
        // The server is shown before it has a document; the state is kept and applies to what is
        // opened and saved afterwards.
        word->call(QStringLiteral("AppMaximize"));
        exportTo(*word, QStringLiteral("gezeigt.doc"));
        EXPECT_TRUE(fake.shell.opened.empty()) << "opened only on release";
    }
    ASSERT_EQ(fake.shell.opened.size(), 1u);
    EXPECT_EQ(fake.shell.opened.front(),
              QUrl::fromLocalFile(document(QStringLiteral("gezeigt (2).doc"))))
        << "the second document of the name";
    EXPECT_TRUE(failures.isEmpty());

    const auto closed = start();
    closed->call(QStringLiteral("AppMinimize"));
    exportTo(*closed, QStringLiteral("versteckt.doc"));
    // The object outlives AppClose because the test still holds it, but it refuses further calls
    // with an error that names the member.
    closed->call(QStringLiteral("AppClose"));
    EXPECT_EQ(failureText([&] { closed->call(QStringLiteral("Insert"), {QStringLiteral("x")}); }),
              "Word.Basic.Insert: the server has been closed");
}

TEST_F(WordBasic, ABareNameNeverReplacesADocumentThatIsThere) {
    exportTo(*start(), QStringLiteral("2026-12-16-09-05.doc"));
    {
        const auto word = start();
        word->call(QStringLiteral("FileNew"));
        // The text differs from the first export, so reading both files back shows which save
        // produced which.
        word->call(QStringLiteral("Insert"), {QStringLiteral("Nr. 2\r\n")});
        word->call(QStringLiteral("FileSaveAs"), {QStringLiteral("2026-12-16-09-05.doc")});
    }
    // Without an extension the number goes to the end of the name; with one it goes before the
    // dot.
    exportTo(*start(), QStringLiteral("ohne-Endung"));
    exportTo(*start(), QStringLiteral("ohne-Endung"));

    // entryList sorts by name: a space comes before a dot, so "... (2).doc" precedes the plain
    // name, whereas "ohne-Endung" precedes its longer form. Hidden files are included to reveal
    // leftovers.
    EXPECT_EQ(QDir(fake.location.documentsFolder()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"2026-12-16-09-05 (2).doc", "2026-12-16-09-05.doc", "ohne-Endung",
                           "ohne-Endung (2)"}));
    EXPECT_EQ(readDocument(document(QStringLiteral("2026-12-16-09-05.doc"))).paragraphs(),
              (QStringList{"Nr. 1", "START", "Vorlage"}));
    EXPECT_EQ(readDocument(document(QStringLiteral("2026-12-16-09-05 (2).doc"))).paragraphs(),
              QStringList{"Nr. 2"});
}

TEST_F(WordBasic, FileNewBeginsAnEmptyDocumentWhoseHeadingTakesWhatViewHeaderInserts) {
    const auto word = start();
    // Opening a document first gives FileNew something to discard: neither "Vorlage" nor a second
    // heading may show up in the saved file.
    word->call(QStringLiteral("FileOpen"), {startingDocument});
    word->call(QStringLiteral("FileNew"));
    // From here Insert goes into the page heading, until CloseViewHeaderFooter directs it to the
    // body again.
    word->call(QStringLiteral("ViewHeader"));
    word->call(QStringLiteral("Insert"), {QStringLiteral("Zeitenprotokoll")});
    word->call(QStringLiteral("CloseViewHeaderFooter"));
    word->call(QStringLiteral("Insert"), {QStringLiteral("Nr. 1\r\n\r\nSTART\r\n")});
    word->call(QStringLiteral("FileSaveAs"), {QStringLiteral("neu.doc")});

    const WordDocument saved = readDocument(document(QStringLiteral("neu.doc")));
    EXPECT_EQ(saved.pageHeading(), QStringList{QStringLiteral("Zeitenprotokoll")});
    EXPECT_EQ(saved.paragraphs(), (QStringList{"Nr. 1", "", "START"}));
}

TEST_F(WordBasic, AShownDocumentThatNoApplicationOpensIsReportedWithItsPlace) {
    // The document is still saved. The refusal comes up during release, when there is no call left
    // that could throw, so it has to arrive through the callback.
    fake.shell.opens = false;
    {
        const auto word = start();
        word->call(QStringLiteral("AppMaximize"));
        exportTo(*word, QStringLiteral("gezeigt.doc"));
    }
    EXPECT_EQ(failures, QStringList{QStringLiteral("Das Dokument wurde gespeichert, lässt sich "
                                                   "aber nicht öffnen:\n") +
                                    QDir::toNativeSeparators(document("gezeigt.doc"))});
}

TEST_F(WordBasic, FailuresNameTheMemberAndTheReason) {
    const auto word = start();
    const QString missing = fake.location.folder() + QStringLiteral("fehlt.doc");
    EXPECT_EQ(failureText([&] { word->call(QStringLiteral("FileOpen"), {missing}); }),
              "Word.Basic.FileOpen: " + missing.toStdString() + ": No such file or directory");
    // A number is not converted to a text; the argument has to be a string already.
    EXPECT_EQ(failureText([&] { word->call(QStringLiteral("FileOpen"), {42}); }),
              "Word.Basic.FileOpen: takes one string");
    EXPECT_EQ(failureText([&] { word->call(QStringLiteral("FilePrint")); }),
              "Word.Basic.FilePrint: unknown member");
    // The reason depends on the missing folder and the system, so only the beginning is compared:
    // rfind with position 0 gives 0 exactly when the text starts with the prefix.
    EXPECT_EQ(failureText([&] {
                  word->call(QStringLiteral("FileSaveAs"),
                             {fake.location.folder() + QStringLiteral("kein/Ordner.doc")});
              }).rfind("Word.Basic.FileSaveAs: ", 0),
              0u);
}

TEST_F(WordBasic, IsCreatedByItsProgrammaticIdentifier) {
    BuiltInAutomation automation;
    registerWordBasic(automation, fake.shell, fake.location, {});
    const auto word = automation.create(QStringLiteral("Word.Basic"));
    // The word pointer has to be held up to this point, since attach finds an instance only while
    // it runs.
    EXPECT_EQ(automation.attach(QStringLiteral("Word.Basic")), word);
}
