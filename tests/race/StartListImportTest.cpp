/*
 * Checks that one start list gives the same participants and the same failed rows, whichever
 * program, encoding or separator its file comes from. withHeadings puts headings around the shared
 * rows, csvFile turns them into bytes, the fixture writes them, and expectTheStartList compares
 * what ReadStartListFile makes of them. Workbooks are made from the same CSV by other programs,
 * and the fixture has to install the workbook reader before one is read. The remaining tests cover
 * files that are refused, size limits, mapping by hand, and the CSV and heading helpers on their
 * own.
 */
#include "race/import/StartListImport.h"

#include "race/import/CsvTable.h"
#include "race/import/XlsxTable.h"
#include "support/FileBytes.h"
#include "support/IndependentReader.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A start list as clubs keep it: a separator, quotes and a line break inside fields,
// letters beyond ASCII, and rows that cannot be taken.
const std::vector<QStringList> startList{
    {"7", "Müller", "Anna", "SC Tal", "Damen", "1990"},
    {"12", "Weiß", "Jörg", "Ski; Club \"Nord\", e.V.", "Herren", "1985"},
    {"3", "Ørsted", "Zoë", "TSV\nSüd", "Damen", ""},
    {"", "Ohne", "Nummer", "", "Herren", "1970"},
    {"9", "Doppel", "Hans", "", "Herren", "1980"},
    {"4a", "Falsch", "Fritz", "", "Herren", "1981"},
    {"5", "Jung", "Jan", "", "Jugend", "19x0"},
    {"9", "Schmidt", "Eva", "", "Jugend", "2010"},
    {"21", "Öz", "Ali", "", "Jugend", "2011"},
};
// The three sets of headings name the same six columns in the order of the cells in startList. The
// rows are appended below them unchanged, so a heading moved here would label the wrong cells.
const QStringList germanHeadings{"Startnummer", "Name", "Vorname", "Verein", "Klasse", "Jahrgang"};
const QStringList englishHeadings{"Bib",  "Last name", "First name",
                                  "Club", "Category",  "Year of birth"};
const QStringList abbreviatedHeadings{"Start-Nr.", "Nachname",  "Vorname",
                                      "Verein",    "Kategorie", "Jg."};

// The participants every file of the list gives, and the rows of the list (from 2,
// below the headings) that fail.
const QStringList expectedParticipants{"7|Müller|Anna|SC Tal|Damen|1990",
                                       "12|Weiß|Jörg|Ski; Club \"Nord\", e.V.|Herren|1985",
                                       "3|Ørsted|Zoë|TSV\nSüd|Damen|-", "21|Öz|Ali||Jugend|2011"};
// The offset is the number of lines above the headings. The fourth entry of startList, without a
// number, stands on row 5 below headings on row 1, and on row 6 if a title comes first. Rows count
// records, not lines of text: the line break inside "TSV\nSüd" on row 4 does not shift the rows
// after it.
std::vector<FailedRow> expectedFailures(int offset) {
    const auto row = [offset](int number) { return number + offset; };
    // Both holders of number 9 fail, and each message names the row of the other: row 6 points to
    // 9 and row 9 to 6. Keeping the first of them would be a different rule.
    return {{row(5), "keine Startnummer"},
            {row(6), QString("Startnummer 9 steht auch in Zeile %1").arg(row(9))},
            {row(7), "Startnummer „4a“ ist keine Zahl von 1 bis 999999"},
            {row(8), "Jahrgang „19x0“ ist keine Jahreszahl"},
            {row(9), QString("Startnummer 9 steht auch in Zeile %1").arg(row(6))}};
}

enum class Encoding { Utf8, Utf8WithBom, Windows1252, Utf16WithBom };

struct CsvStyle {
    Encoding encoding;
    QChar separator;
    bool quoteEverything; // LibreOffice's "quote all text cells"
    QString lineEnd;
};

QString csvField(const QString& text, const CsvStyle& style) {
    // A field is quoted if it holds the separator, a quote or a line break, which would otherwise
    // end it early or be misread.
    const bool quoted = style.quoteEverything || text.contains(style.separator) ||
                        text.contains(u'"') || text.contains(u'\n');
    if (!quoted)
        return text;
    // Quotes inside are doubled, so Ski; Club "Nord", e.V. is written as "Ski; Club ""Nord"",
    // e.V.". The text is copied first because replace() works in place.
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

QByteArray encoded(const QString& text, Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf8WithBom:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case Encoding::Windows1252: {
        QByteArray bytes;
        for (const QChar c : text) {
            // The two constants run in parallel: the index of a letter in the first is the index
            // of its byte in the second, so a letter added to one needs its byte at the same place
            // in the other. Characters not listed keep just their low byte, which suits ASCII but
            // not a character such as €.
            static const QString high = QStringLiteral("ÄÖÜäöüßéëØ");
            static const QByteArray codes("\xC4\xD6\xDC\xE4\xF6\xFC\xDF\xE9\xEB\xD8");
            const qsizetype at = high.indexOf(c);
            bytes += at >= 0 ? codes[at] : char(c.unicode());
        }
        return bytes;
    }
    case Encoding::Utf16WithBom: {
        // The encoder writes no byte order mark unless told to, so the mark is put in front by
        // hand.
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return "\xFF\xFE" + QByteArray(encoder.encode(text));
    }
    }
    // Reached only with a value outside the enumeration; the cases above return.
    return {};
}

QByteArray csvFile(const std::vector<QStringList>& rows, const CsvStyle& style) {
    QString text;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& cell : row)
            fields.append(csvField(cell, style));
        text += fields.join(style.separator) + style.lineEnd;
    }
    // Encoding the whole text in one go puts the byte order mark once at the start, not before
    // each row.
    return encoded(text, style.encoding);
}

// Flattens participants to one line each, so that a failed comparison prints readable text. A
// missing year becomes "-", which keeps it apart from an empty club, as in
// "21|Öz|Ali||Jugend|2011".
QStringList described(const std::vector<Participant>& participants) {
    QStringList lines;
    for (const Participant& p : participants)
        lines.append(QStringList{QString::number(p.startNumber), p.surname, p.firstName, p.club,
                                 p.category, p.yearOfBirth ? QString::number(*p.yearOfBirth) : "-"}
                         .join(u'|'));
    return lines;
}

void expectTheStartList(const StartListImport& import, int rowOffset) {
    EXPECT_EQ(import.error, QString());
    EXPECT_EQ(described(import.participants), expectedParticipants);
    EXPECT_EQ(import.failedRows, expectedFailures(rowOffset));
}

// With a title, one row of a single cell stands above the headings and moves the rows below down
// by one; the caller has to pass the matching offset to expectTheStartList.
std::vector<QStringList> withHeadings(const QStringList& headings, const QString& title = {}) {
    std::vector<QStringList> rows;
    if (!title.isEmpty())
        rows.push_back({title});
    rows.push_back(headings);
    rows.insert(rows.end(), startList.begin(), startList.end());
    // expectedFailures has no entry for this row, so the import must skip it rather than report a
    // missing start number.
    rows.push_back({"", "", "", "", "", ""}); // the empty row spreadsheets leave below
    return rows;
}

// The first argument says which kind of workbook to make, the last where to write it; a source CSV
// stands between them where one is needed.
QString runPython(const QStringList& arguments) {
    return RunIndependentReader(QStringLiteral(KRONALT_SYSTEM_PYTHON),
                                QStringList{QStringLiteral(KRONALT_WORKBOOK_MAKER)} + arguments);
}

class StartListImportTest : public ::testing::Test {
protected:
    // ReadStartListFile is given nothing but a path, so the reader for workbooks is installed
    // beforehand, anew for each test.
    StartListImportTest() { SetXlsxReader(&ReadXlsxTable); }

    QString path(const QString& name) const { return dir_.filePath(name); }

    QString writeCsv(const QString& name, const std::vector<QStringList>& rows,
                     const CsvStyle& style) const {
        EXPECT_TRUE(writeBytes(path(name), csvFile(rows, style)));
        return path(name);
    }

    // The list as Excel's "CSV UTF-8" of a German office saves it, for the other programs.
    QString canonicalCsv() const {
        // The base name matters: soffice keeps it for its output, which the workbook test then
        // looks for as calc/canonical.xlsx.
        return writeCsv("canonical.csv", withHeadings(germanHeadings),
                        {Encoding::Utf8, u';', false, "\r\n"});
    }

    QTemporaryDir dir_;
};

TEST_F(StartListImportTest, CsvFilesAsSpreadsheetsSaveThem) {
    struct Case {
        const char* program;
        CsvStyle style;
        QStringList headings;
        QString title;
    };
    // The first case alone has a title, so there the headings must be found on row 2 and the
    // failed rows are expected one further down.
    const Case cases[] = {
        {"Excel, CSV (Trennzeichen-getrennt)",
         {Encoding::Windows1252, u';', false, "\r\n"},
         germanHeadings,
         "Startliste Vereinsmeisterschaft"},
        {"Excel, CSV UTF-8", {Encoding::Utf8WithBom, u';', false, "\r\n"}, abbreviatedHeadings, {}},
        {"LibreOffice, English", {Encoding::Utf8, u',', true, "\n"}, englishHeadings, {}},
        {"Excel, Unicode text",
         {Encoding::Utf16WithBom, u'\t', false, "\r\n"},
         englishHeadings,
         {}},
        {"LibreOffice, tabs", {Encoding::Utf8, u'\t', true, "\n"}, germanHeadings, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const QString file = writeCsv("list.csv", withHeadings(c.headings, c.title), c.style);
        expectTheStartList(ReadStartListFile(file), c.title.isEmpty() ? 0 : 1);
    }
}

TEST_F(StartListImportTest, WorkbooksAsSpreadsheetsSaveThem) {
    const QString csv = canonicalCsv();
    runPython({"openpyxl", csv, path("openpyxl.xlsx")});
    runPython({"inline", csv, path("inline.xlsx")});

    // LibreOffice Calc opens the CSV as UTF-8 with semicolons and saves it as a workbook.
    const QString profile = QUrl::fromLocalFile(path("profile")).toString();
    // The profile lies in the test's own directory, so the conversion neither uses nor changes the
    // user's LibreOffice settings. The option takes a URL, hence the conversion from a path.
    RunIndependentReader("soffice", {"-env:UserInstallation=" + profile, "--headless",
                                     "--infilter=CSV:59,34,76,1", "--convert-to", "xlsx",
                                     "--outdir", path("calc"), csv});

    for (const QString& file :
         {path("openpyxl.xlsx"), path("inline.xlsx"), path("calc/canonical.xlsx")}) {
        SCOPED_TRACE(file.toStdString());
        expectTheStartList(ReadStartListFile(file), 0);
    }
}

TEST_F(StartListImportTest, FilesThatCannotBeReadGiveNothing) {
    runPython({"bomb", path("bomb.xlsx")});
    runPython({"escape", path("escape.xlsx")});
    runPython({"laughs", path("laughs.xlsx")});
    // Needs bomb.xlsx to exist already. A ZIP archive keeps its directory at the end, so the first
    // 300 bytes are no complete workbook.
    writeBytes(path("truncated.xlsx"), readBytes(path("bomb.xlsx")).left(300));
    // A blank line and a row of empty cells: there is text in the file, but no row that counts.
    writeBytes(path("nothing.csv"), "\r\n;;;;\r\n");
    writeBytes(path("no-number.csv"), "Name;Vorname\r\nMüller;Anna\r\n");
    QDir(dir_.path()).mkdir("folder.csv");

    // The second value is a part of the expected message. For the last two it is empty, which
    // every message contains, so there the check that the error is not empty does the work.
    const std::pair<QString, QString> cases[] = {
        {path("bomb.xlsx"), "größer als 64 MB"},
        {path("escape.xlsx"), "„etc/passwd“ fehlt"},
        {path("laughs.xlsx"), "nicht lesbar"},
        {path("truncated.xlsx"), "keine lesbare Excel-Arbeitsmappe"},
        {path("nothing.csv"), "keine Zeilen"},
        {path("no-number.csv"), "Keine Spalte ist der Startnummer"},
        {path("folder.csv"), ""},
        {path("missing.csv"), ""},
    };
    for (const auto& [file, error] : cases) {
        SCOPED_TRACE(file.toStdString());
        const StartListImport import = ReadStartListFile(file);
        EXPECT_TRUE(import.error.contains(error)) << import.error.toStdString();
        EXPECT_FALSE(import.error.isEmpty());
        EXPECT_TRUE(import.participants.empty());
        EXPECT_TRUE(import.failedRows.empty());
    }
}

TEST_F(StartListImportTest, LimitsRefuseTheWholeFile) {
    std::vector<QStringList> rows{{"Nr", "Name"}};
    for (int number = 1; number <= 30; ++number)
        rows.push_back({QString::number(number), "Läufer"});
    const QString file = writeCsv("long.csv", rows, {Encoding::Utf8, u';', false, "\n"});

    SpreadsheetLimits limits;
    // The heading row and 30 participants make 31 rows, which just fit. With a limit of 30 the
    // sheet is refused rather than cut short.
    limits.rows = 31; // with the headings
    EXPECT_EQ(ReadStartListSheet(file, limits).rows.rows.size(), 30u);
    limits.rows = 30;
    EXPECT_TRUE(ReadStartListSheet(file, limits).error.contains("mehr als 30 Zeilen"));
    // The row limit is raised out of the way, so that the size alone can refuse the file: it has
    // 329 bytes, 8 for the headings, 90 for the rows up to number 9 and 231 for the other 21.
    limits.rows = 100;
    limits.fileBytes = 100;
    EXPECT_TRUE(ReadStartListSheet(file, limits).error.contains("größer als"));
}

// Headings no one could guess are mapped by hand; the mapping decides, not the names.
TEST_F(StartListImportTest, ColumnsMappedByHand) {
    const QString file = writeCsv("odd.csv",
                                  {{"Teilnehmer", "Kat", "Startnr. (neu)", "Kommentar"},
                                   {"Anna Müller", "D", "17", "Nr. 17 war 16"},
                                   {"Jörg Weiß", "H", "", ""}},
                                  {Encoding::Utf8, u',', false, "\n"});
    const StartListSheet sheet = ReadStartListSheet(file);
    EXPECT_EQ(sheet.headings, (QStringList{"Teilnehmer", "Kat", "Startnr. (neu)", "Kommentar"}));
    // Not even "Startnr. (neu)" is recognised, so what follows rests on the mapping set by hand.
    EXPECT_EQ(RecognisedColumns(sheet.headings), ColumnMapping{});

    ColumnMapping mapping;
    // The columns are indices into the headings, counted from 0. "Kommentar" stays unmapped, so
    // the numbers in "Nr. 17 war 16" play no part.
    mapping.set(StartListField::StartNumber, 2);
    mapping.set(StartListField::Surname, 0);
    mapping.set(StartListField::Category, 1);
    const StartListImport import = TakeStartList(sheet, mapping);
    // First name and club have no column and stay empty, and the year is missing: hence the three
    // bars in a row and the dash.
    EXPECT_EQ(described(import.participants), QStringList{"17|Anna Müller|||D|-"});
    EXPECT_EQ(import.failedRows, (std::vector<FailedRow>{{3, "keine Startnummer"}}));
}

TEST(CsvTableTest, RecordsAfterRfc4180) {
    struct Case {
        QString text;
        QChar separator;
        std::vector<std::pair<int, QStringList>> rows;
    };
    // In the second case the quoted line break belongs to record 1, the blank line counts as row 2
    // but gives no row, and "w" is row 3. A lone carriage return ends a record too, a quote left
    // open runs to the end of the text, and spaces around fields are dropped.
    const Case cases[] = {
        {"a;\"b;c\";\"d \"\"e\"\"\"\r\n", u';', {{1, {"a", "b;c", "d \"e\""}}}},
        {"\"x\ny\",z\n\n\"w\"\n", u',', {{1, {"x\ny", "z"}}, {3, {"w"}}}},
        {"1\t2\r3\t4", u'\t', {{1, {"1", "2"}}, {2, {"3", "4"}}}},
        {"\"open;field\r\nto the end", u';', {{1, {"open;field\r\nto the end"}}}},
        {" \"padded\" ; b ", u';', {{1, {"padded", "b"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const SpreadsheetReading reading = ReadCsvTable(c.text, c.separator, {});
        std::vector<std::pair<int, QStringList>> rows;
        for (const SpreadsheetTable::Row& row : reading.table.rows)
            rows.emplace_back(row.number, row.cells);
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(CsvTableTest, SeparatorAndEncodingDetected) {
    // The heading line has two semicolons against one comma, so the comma inside "Verein, Ort"
    // must not win.
    EXPECT_EQ(DetectCsvSeparator("Nr;Name;Verein, Ort\n1,2"), u';');
    // The semicolon stands inside quotes and does not count as a separator.
    EXPECT_EQ(DetectCsvSeparator("\"Nr;a\",Name,Verein\n"), u',');
    EXPECT_EQ(DetectCsvSeparator("Nr\tName\tVerein, Ort\n"), u'\t');
    // With no separator in sight, the semicolon is the fallback.
    EXPECT_EQ(DetectCsvSeparator("Name\n"), u';');
    EXPECT_EQ(DecodeSpreadsheetText("M\xC3\xBCller"), "Müller");
    EXPECT_EQ(DecodeSpreadsheetText("\xEF\xBB\xBFM\xC3\xBCller"), "Müller");
    // 0xFC followed by "l" is not valid UTF-8, so the bytes are read as Windows-1252. There 0x80
    // is the euro sign, while in Latin-1 it would be a control character.
    EXPECT_EQ(DecodeSpreadsheetText("M\xFCller \x80"), "Müller €");
    // The length is given because the text holds zero bytes, at which a plain literal would be cut
    // off.
    EXPECT_EQ(DecodeSpreadsheetText(QByteArray("\xFF\xFEM\0\xFC\0", 6)), "Mü");
}

TEST(StartListColumnsTest, HeadingsInGermanAndEnglish) {
    // "NR" and "Start-Nr." show that neither capitals nor punctuation matter. An unknown heading
    // and an empty one give no field instead of a nearest match.
    const std::pair<const char*, std::optional<StartListField>> cases[] = {
        {"Startnummer", StartListField::StartNumber},
        {"Start-Nr.", StartListField::StartNumber},
        {"NR", StartListField::StartNumber},
        {"Bib", StartListField::StartNumber},
        {"Start number", StartListField::StartNumber},
        {"Nachname", StartListField::Surname},
        {"Last name", StartListField::Surname},
        {"Name", StartListField::Surname},
        {"Vorname", StartListField::FirstName},
        {"First Name", StartListField::FirstName},
        {"Verein", StartListField::Club},
        {"Club", StartListField::Club},
        {"Klasse", StartListField::Category},
        {"Category", StartListField::Category},
        {"Jahrgang", StartListField::YearOfBirth},
        {"Jg.", StartListField::YearOfBirth},
        {"YOB", StartListField::YearOfBirth},
        {"Year of birth", StartListField::YearOfBirth},
        {"Bemerkung", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [heading, field] : cases)
        EXPECT_EQ(RecognisedField(QString::fromUtf8(heading)), field) << heading;
}

} // namespace
