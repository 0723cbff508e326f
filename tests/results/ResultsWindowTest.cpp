// The results list: opened from the main window, following the runs as they are
// timed, and handing the list to the printout and the files.
#include "results/ResultsWindow.h"

#include "controls/TBitBtnWithColor.h"
#include "controls/print/PreviewAndPrint.h"
#include "features/results/ResultsFeature.h"
#include "protocol/ProtocolFeed.h"
#include "protocol/ProtocolWindow.h"
#include "settings/TCfgDialog.h"
#include "support/ComboPick.h"
#include "support/IndependentReader.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>

namespace {

// Reads the display text of one column from the top row to the bottom, so a comparison with the
// result checks the order of the rows as well as their contents. An empty model gives an empty
// list.
QStringList column(const ResultsListModel& model, int column) {
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row)
        cells << model.index(row, column).data().toString();
    return cells;
}

// Three runs as the run commands write them, two of them in the same time.
const QStringList threeRuns = {
    "     Nr. : 7 Cara", "H  Start : 00:00.00,00  10:00.00", "H  Stopp :     1.05,43", "",
    "     Nr. : 9 Bert", "H  Start : 00:00.00,00  10:02.00", "H  Stopp :       59,99", "",
    "     Nr. : 5 Emil", "H  Start : 00:00.00,00  10:04.00", "H  Stopp :     1.05,43", ""};

// Tests in this fixture go through the whole main window: lines reach the protocol, the feed
// parses them and the list's model ranks the result.
class ResultsFromMainWindow : public ProtocolWindow {
protected:
    // The list once it has ranked what the protocol holds now.
    const ResultsListModel& listRead() {
        // The results window is dereferenced without a check, so a test has to open the list
        // through showAction() before it calls this.
        ResultsListModel& model = window->feature<ResultsFeature>()->resultsWindow()->model();
        // The feed is awaited before the model because the model ranks what the feed has parsed.
        // The other way round, the model could be finished with an older state while new lines are
        // still being parsed.
        window->feed().waitUntilParsed();
        model.waitUntilRead();
        return model;
    }
};

TEST_F(ResultsFromMainWindow, PopupItemAndKeyOpenOneWindow) {
    QAction* const item = window->feature<ResultsFeature>()->showAction();
    ASSERT_TRUE(window->ui().PopupMenuProtokol->actions().contains(item));
    EXPECT_EQ(item->toolTip(), QStringLiteral("Ergebnisliste (Strg+E)"));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    // With the X11 key scheme a line edit moves to its end on Ctrl+E; the hidden menu's
    // keys come first. (Offscreen uses the Windows scheme, hence the check here too.)
    EXPECT_TRUE(window->ui().HideMenu1->actions().contains(item));

    // The menu has to be on screen before the click, since the click is aimed at the middle of the
    // item's rectangle in the laid-out popup.
    QMenu& popup = *window->ui().PopupMenuProtokol;
    popup.popup(QPoint(0, 0));
    QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.actionGeometry(item).center());
    ResultsWindow* const results = window->feature<ResultsFeature>()->resultsWindow();
    // An assertion that ends the test, because the pointer is dereferenced from here on.
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(results->windowTitle(), QStringLiteral("Ergebnisliste"));

    // The list is closed and the main window made active again, so that the key below has to
    // reopen the list from the main window.
    results->close();
    QApplication::setActiveWindow(window.get());
    QLineEdit* const name = window->ui().editStartN;
    name->setText(QStringLiteral("Anna"));
    name->setFocus();
    // The cursor is put before the first letter so that a move would show: if the field took
    // Ctrl+E as "go to the end", the position would become 4 after "Anna" instead of staying 0.
    name->setCursorPosition(0);
    QTest::keyClick(name, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(window->feature<ResultsFeature>()->resultsWindow(), results)
        << "one window, opened again";
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(name->cursorPosition(), 0) << "the key is the window's, not the name field's";

    EXPECT_TRUE(window->close());
    EXPECT_FALSE(results->isVisible()) << "the list goes with the main window";
}

TEST_F(ResultsFromMainWindow, RanksTheProtocolAndFollowsTheRunsTimedMeanwhile) {
    addLines(threeRuns);
    window->feature<ResultsFeature>()->showAction()->trigger();
    const ResultsListModel& model = listRead();
    // Bert's 59,99 comes first and the two runs of 1.05,43 share rank 2. Within the tie the lower
    // start number stands first, so 5 precedes 7 although 7 was written to the protocol earlier.
    EXPECT_EQ(column(model, ResultsTable::rankColumn), QStringList({"1.", "2.", "2."}));
    EXPECT_EQ(column(model, ResultsTable::numberColumn), QStringList({"9", "5", "7"}));

    // The operator goes on timing in the main window.
    QApplication::setActiveWindow(window.get());
    const MainWindowUi& ui = window->ui();
    ui.seStartN->setValue(3);
    QTest::mousePress(ui.bSTART, Qt::LeftButton);
    // The fake tick counter moves on by 61 234 ms while the run is still going. Stopped without a
    // further advance, the run reads 1.01,23.
    fake.ticks.advance(61'234);
    // Called for its waiting alone. The reference taken above names the same model, which now
    // holds the new state.
    listRead();
    EXPECT_EQ(column(model, ResultsTable::numberColumn), QStringList({"9", "5", "7", "3"}))
        << "the run that is going, last and without a rank";
    EXPECT_EQ(model.index(3, ResultsTable::rankColumn).data().toString(), QString());
    EXPECT_FALSE(model.isFinished(3));

    QTest::mousePress(ui.bSTOP, Qt::LeftButton);
    listRead();
    // With its time taken, run 3 moves from the end to second place, as 61,23 s lies between 59,99
    // s and 65,43 s.
    EXPECT_EQ(column(model, ResultsTable::numberColumn), QStringList({"9", "3", "5", "7"}));
    EXPECT_EQ(column(model, ResultsTable::timeColumn),
              QStringList({"59,99", "1.01,23", "1.05,43", "1.05,43"}));

    // The settings are copied, changed and handed back, so only the resolution differs. Acc = 1
    // means tenths, and the hundredths already in the list must survive it.
    Settings tenths = window->settings();
    tenths.Acc = 1;
    window->applySettings(tenths);
    EXPECT_EQ(column(model, ResultsTable::timeColumn),
              QStringList({"59,99", "1.01,23", "1.05,43", "1.05,43"}))
        << "times already taken keep their digits";
}

// QJsonValue::toString() gives an empty string for a value that is not a string, so a field
// delivered as a number would fail the comparison instead of being converted unnoticed.
QStringList textsOf(const QJsonArray& record) {
    QStringList texts;
    for (const QJsonValue& field : record)
        texts.append(field.toString());
    return texts;
}

// Runs timed in hundredths keep them when the operator switches to tenths, in the list
// and in its PDF and CSV, and rank by them: they do not become ties.
TEST_F(ResultsFromMainWindow, EveryRunKeepsTheDigitsItWasTimedWith) {
    const MainWindowUi& ui = window->ui();
    // Times one complete run through the buttons. Number and name are entered before the start,
    // the fake ticks supply the duration, and the reset at the end readies the window for the next
    // call. A press without a release is enough to work these buttons.
    const auto timeRun = [&](int number, const QString& name, std::uint32_t milliseconds) {
        ui.seStartN->setValue(number);
        ui.editStartN->setText(name);
        QTest::mousePress(ui.bSTART, Qt::LeftButton);
        fake.ticks.advance(milliseconds);
        QTest::mousePress(ui.bSTOP, Qt::LeftButton);
        QTest::mousePress(ui.bRESET, Qt::LeftButton);
    };
    // 65 430 ms and 65 470 ms are 1.05,43 and 1.05,47. They differ only in the hundredths, so
    // cutting both to tenths would give 1.05,4 twice and turn them into a tie.
    timeRun(1, QStringLiteral("Anna"), 65'430);
    timeRun(2, QStringLiteral("Bert"), 65'470);
    // The answer to the dialog is registered before the action is triggered, because the trigger
    // does not return until the modal dialog has closed.
    whenModalShows<TCfgDialog>([](TCfgDialog& dialog) {
        pickEntry(*dialog.ui().cbDigits, 1); // "1/10"
        QTest::mouseClick(dialog.ui().OKBtn, Qt::LeftButton);
    });
    ui.EinstellunGen1->trigger();
    ASSERT_EQ(window->settings().Acc, 1);
    // Timed in tenths, 66 090 ms becomes 1.06,0: the rest is cut off, whereas rounding would give
    // 1.06,1.
    timeRun(3, QStringLiteral("Cara"), 66'090);
    // Checks the protocol itself first, so that a wrong time in the list below can be told from a
    // wrong time in its source.
    ASSERT_EQ(paneLines().filter(QStringLiteral("Stopp")),
              QStringList(
                  {"H  Stopp :     1.05,43", "H  Stopp :     1.05,47", "H  Stopp :      1.06,0"}));

    window->feature<ResultsFeature>()->showAction()->trigger();
    const ResultsListModel& model = listRead();
    EXPECT_EQ(column(model, ResultsTable::rankColumn), QStringList({"1.", "2.", "3."}));
    EXPECT_EQ(column(model, ResultsTable::nameColumn), QStringList({"Anna", "Bert", "Cara"}));
    EXPECT_EQ(column(model, ResultsTable::timeColumn),
              QStringList({"1.05,43", "1.05,47", "1.06,0"}));

    ResultsWindow& results = *window->feature<ResultsFeature>()->resultsWindow();
    const QString pdf = documents() + QStringLiteral("Ergebnisliste.pdf");
    // Prepared before the click for the same reason as the settings dialog: the click opens the
    // file dialog and waits for it.
    chooseInFileDialog(pdf);
    QTest::mouseClick(results.ui().pdf, Qt::LeftButton);
    // The option -layout keeps the cells of a table row on one text line, which the pattern below
    // relies on, and the last argument "-" sends the text to standard output.
    const QString text = RunIndependentReader(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
    // Matches one line of the table: rank, number, name, time and, where present, the time behind
    // with its plus sign. The multiline option lets ^ and $ match at line ends, so lines of
    // another shape, such as a heading, are passed over.
    const QRegularExpression row(
        QStringLiteral(R"(^ *(\d+\.) +(\d+) +(\S+) +(\S+)(?: +(\+\S+))? *$)"),
        QRegularExpression::MultilineOption);
    QStringList rows;
    // mid(1) drops the whole match and keeps the groups. Trimming removes the blank that would be
    // left at the end when a row has no time behind.
    for (auto match = row.globalMatch(text); match.hasNext();)
        rows.append(match.next().capturedTexts().mid(1).join(QLatin1Char(' ')).trimmed());
    // The time behind at the coarser of the two resolutions.
    EXPECT_EQ(rows, QStringList(
                        {"1. 1 Anna 1.05,43", "2. 2 Bert 1.05,47 +0,04", "3. 3 Cara 1.06,0 +0,5"}))
        << text.toStdString();

    const QString csv = documents() + QStringLiteral("Ergebnisliste.csv");
    // The file type picked in the dialog decides the format: this one separates the fields with
    // commas, matching the separator handed to the reading script below.
    chooseInFileDialog(csv, QStringLiteral("CSV (Komma) (*.csv)"));
    QTest::mouseClick(results.ui().csv, Qt::LeftButton);
    const QJsonArray records =
        QJsonDocument::fromJson(
            RunIndependentReader(QStringLiteral(KRONALT_SYSTEM_PYTHON),
                                 {QStringLiteral(KRONALT_TEST_SOURCE_DIR "/read_csv.py"), csv,
                                  QStringLiteral("utf-8"), QStringLiteral(",")})
                .toUtf8())
            .array();
    // Three runs and one record ahead of them, so the runs are records 1 to 3.
    ASSERT_EQ(records.size(), 4);
    // The time appears twice, as the list shows it and as plain seconds with a decimal point:
    // 1.05,43 is 60 + 5,43 = 65.43. The leader's time behind is empty, not zero.
    EXPECT_EQ(textsOf(records.at(1).toArray()),
              QStringList({"1.", "1", "Anna", "1.05,43", "65.43", "", ""}));
    EXPECT_EQ(textsOf(records.at(2).toArray()),
              QStringList({"2.", "2", "Bert", "1.05,47", "65.47", "0.04", ""}));
    EXPECT_EQ(textsOf(records.at(3).toArray()),
              QStringList({"3.", "3", "Cara", "1.06,0", "66.0", "0.5", ""}));
}

TEST_F(ResultsFromMainWindow, TimesUnderASecondKeepTheirSecondsUnit) {
    // The stop line carries the total first and the last lap after it: 0,94 - 0,09 = 0,85. The
    // list has to take the total as the time, and the first figure of the split line as the split.
    addLines({"     Nr. : 4", "H  Start : 00:00.00,00  10:00.00",
              "H  Split :        0,09   1.    0,00", "H  Stopp :        0,94   2.    0,85", ""});
    window->feature<ResultsFeature>()->showAction()->trigger();
    const ResultsListModel& model = listRead();
    EXPECT_EQ(model.index(0, ResultsTable::timeColumn).data().toString(), QStringLiteral("0,94"));
    EXPECT_EQ(model.index(0, ResultsTable::firstSplitColumn).data().toString(),
              QStringLiteral("0,09"));
}

// The file dialog must not block the main window while it is open. If it did, Alt+S would start no
// run and the stop button would stay disabled.
TEST_F(ResultsFromMainWindow, RunKeysWorkWhileTheListsFileDialogIsOpen) {
    window->feature<ResultsFeature>()->showAction()->trigger();
    whenModalShows<QFileDialog>([this](QFileDialog& dialog) {
        // The operator turns to the main window and starts the next run by key.
        window->activateWindow();
        QCoreApplication::processEvents();
        // The key goes to the native window and not to a chosen widget, so it passes through Qt's
        // shortcut handling as a real key press does.
        QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::AltModifier);
        // The dialog has to be closed here, otherwise the click that opened it would never return.
        dialog.reject();
    });
    QTest::mouseClick(window->feature<ResultsFeature>()->resultsWindow()->ui().csv, Qt::LeftButton);
    EXPECT_TRUE(window->ui().bSTOP->isEnabled()) << "the run started behind the dialog";
}

// The list window has the focus while the run keys are pressed. A button of the list with the same
// Alt key as its mnemonic would compete for the press, and the run would not react.
TEST_F(ResultsFromMainWindow, RunKeysWorkInTheListAndNoneOfItsButtonsTakesThem) {
    window->feature<ResultsFeature>()->showAction()->trigger();
    ResultsWindow& results = *window->feature<ResultsFeature>()->resultsWindow();
    QApplication::setActiveWindow(&results);
    const MainWindowUi& ui = window->ui();
    QTest::keyClick(results.windowHandle(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(ui.bSTOP->isEnabled()) << "Alt+S started the run";
    // Alt+L takes a split and has to come before Alt+P, since it needs a run that is going. The
    // single "Split :" line counted below is its trace.
    QTest::keyClick(results.windowHandle(), Qt::Key_L, Qt::AltModifier);
    QTest::keyClick(results.windowHandle(), Qt::Key_P, Qt::AltModifier);
    EXPECT_FALSE(ui.bSTOP->isEnabled()) << "Alt+P stopped it";
    EXPECT_TRUE(ui.bRESET->isEnabled());
    EXPECT_EQ(window->protocol().lines().filter(QStringLiteral("Split :")).size(), 1);
    EXPECT_EQ(window->protocol().lines().filter(QStringLiteral("Stopp :")).size(), 1);
    // A button of the list that had answered to one of the keys could have left a modal window
    // open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no file dialog came up";
}

// The window on its own, with the printout and the files recorded instead of written.
class ResultsOutputs : public ::testing::Test {
protected:
    ResultsOutputs() {
        // The preview function is a program-wide setting that one of the tests sets to null.
        // Installing it in the constructor gives every test the same start, whatever ran before.
        SetPrintPreview(&PreviewAndPrint);
        // The parsed protocol is handed straight to the model, so neither a feed nor a main window
        // is needed. The members are already built when the constructor body runs.
        results.model().protocolParsed(ParseProtocol(SnapshotOfLines(threeRuns)));
    }

    // One call of an output function. The path stays empty for a printout, the style is set only
    // for a CSV file, and the names are kept only for a printout.
    struct Written {
        QString path;
        std::size_t rows = 0;
        QString heading;
        std::optional<CsvStyle> style;
        QStringList names = {};
    };

    // Keeps the order of the table's rows, which lets a test compare what was handed to the
    // printer with what the list shows.
    static QStringList namesIn(const ResultsTable& table) {
        QStringList names;
        for (const ResultsTable::Row& row : table.rows)
            names.append(row.cells[ResultsTable::nameColumn]);
        return names;
    }

    // Builds the three outputs in the order printout, PDF, CSV. They capture the fixture and read
    // failure when they are called, so a test can set the failure after the window has been built.
    // The printout has no result to return.
    ResultsOutput recorder() {
        return ResultsOutput{
            [this](QPagedPaintDevice&, const ResultsTable& table, const QString& heading) {
                written.push_back(
                    {QString(), table.rows.size(), heading, std::nullopt, namesIn(table)});
            },
            [this](const QString& path, const ResultsTable& table, const QString& heading) {
                written.push_back({path, table.rows.size(), heading, std::nullopt});
                return failure;
            },
            [this](const QString& path, const ResultsTable& table, CsvStyle style) {
                written.push_back({path, table.rows.size(), QString(), style});
                return failure;
            }};
    }

    QString documents() const { return fake.location.documentsFolder() + QLatin1Char('/'); }

    // The wait makes sure the rows are there before a test clicks or compares.
    void showRead() {
        results.show();
        results.model().waitUntilRead();
    }

    // Takes the name the dialog offers, in the type given, and keeps the folder it opened in.
    void acceptOfferedName(const QString& type = QString()) {
        whenModalShows<QFileDialog>([this, type](QFileDialog& dialog) {
            // absolutePath() gives the folder without a closing slash, which is added to match
            // documents().
            offeredFolder = dialog.directory().absolutePath() + QLatin1Char('/');
            // The name is read before a type is chosen, so it is the one the dialog came up with.
            offeredName = fileNameField(dialog);
            if (!type.isEmpty())
                chooseFileType(dialog, type);
            acceptFileDialog(dialog);
        });
    }

    FakePlatform fake;
    std::vector<Written> written;
    // Empty means the file was written; a text is the reason the window has to report.
    std::optional<QString> failure;
    QString offeredFolder, offeredName;
    // Stands last because its construction uses the fake platform and its outputs refer to the
    // members above. It is also destroyed first, while they still exist.
    ResultsWindow results{fake.wallClock, fake.location.documentsFolder(), recorder()};
};

TEST_F(ResultsOutputs, PdfAndCsvGoToTheChosenFilesWithHeadingAndStyle) {
    showRead();
    EXPECT_EQ(results.ui().heading->text(), QStringLiteral("16.12.2026"));
    // The blank at the end is deliberate input: the heading must arrive at the output without it.
    results.ui().heading->setText(QStringLiteral("Stadtlauf 16.12.2026 "));

    acceptOfferedName();
    QTest::mouseClick(results.ui().pdf, Qt::LeftButton);
    EXPECT_EQ(offeredFolder, documents());
    // The offered name is built from the fake wall clock, 16.12.2026 at 09:05, down to the minute.
    EXPECT_EQ(offeredName, QStringLiteral("Ergebnisliste-2026-12-16-09-05.pdf"));

    // A prepared answer serves one dialog, so it is registered again before every click.
    acceptOfferedName();
    QTest::mouseClick(results.ui().csv, Qt::LeftButton);
    EXPECT_EQ(offeredName, QStringLiteral("Ergebnisliste-2026-12-16-09-05.csv"));
    acceptOfferedName(QStringLiteral("CSV (Komma) (*.csv)"));
    QTest::mouseClick(results.ui().csv, Qt::LeftButton);

    const QString csvPath = documents() + QStringLiteral("Ergebnisliste-2026-12-16-09-05.csv");
    // Ends the test on a wrong count, because the entries are indexed below.
    ASSERT_EQ(written.size(), 3U);
    EXPECT_EQ(written[0].path, documents() + QStringLiteral("Ergebnisliste-2026-12-16-09-05.pdf"));
    EXPECT_EQ(written[0].heading, QStringLiteral("Stadtlauf 16.12.2026"));
    EXPECT_EQ(written[0].rows, 3U);
    EXPECT_EQ(written[1].path, csvPath);
    EXPECT_EQ(written[1].style, CsvStyle::German) << "the type offered first";
    EXPECT_EQ(written[2].path, csvPath);
    EXPECT_EQ(written[2].style, CsvStyle::Plain);
}

TEST_F(ResultsOutputs, AFailedFileIsReportedAndACancelledOneNotWritten) {
    showRead();
    // Cancelling the dialog must leave the recorder without a single call.
    whenModalShows<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    QTest::mouseClick(results.ui().csv, Qt::LeftButton);
    EXPECT_TRUE(written.empty());

    failure = QStringLiteral("Die Datei konnte nicht geschrieben werden: Zugriff verweigert.");
    acceptOfferedName();
    QString reported;
    // One click brings up two dialogs in turn, first the file dialog and then the message about
    // the failure. Both answers therefore have to be prepared before the click.
    whenModalShows<QMessageBox>([&reported](QMessageBox& box) {
        reported = box.text();
        box.accept();
    });
    QTest::mouseClick(results.ui().pdf, Qt::LeftButton);
    EXPECT_EQ(reported, *failure);
}

// A click on a heading orders the list by that column, a second click the other way; the
// arrow stands on the column, and the buttons show whether the order is one of theirs.
TEST_F(ResultsOutputs, AClickOnAHeadingOrdersByItsColumn) {
    showRead();
    QHeaderView& header = *results.ui().table->horizontalHeader();
    // Finds the section by its heading text and clicks its middle, so the tests do not depend on
    // the column numbers. The click goes to the header's viewport, which is the widget that
    // receives the mouse.
    const auto clickHeading = [&header](const QString& heading) {
        const ResultsListModel& model = static_cast<const ResultsListModel&>(*header.model());
        for (int section = 0; section < header.count(); ++section)
            if (model.headerData(section, Qt::Horizontal).toString() == heading) {
                const int x =
                    header.sectionViewportPosition(section) + header.sectionSize(section) / 2;
                QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                                  QPoint(x, header.height() / 2));
                return;
            }
        // Makes a misspelt heading fail the test instead of silently clicking nothing.
        ADD_FAILURE() << "no heading " << heading.toStdString();
    };
    const auto names = [this] { return column(results.model(), ResultsTable::nameColumn); };
    EXPECT_TRUE(header.isSortIndicatorShown());
    EXPECT_EQ(header.sortIndicatorSection(), ResultsTable::rankColumn);
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::AscendingOrder);
    // Emil (5) and Cara (7) tie at 1.05,43, which is 65,43 - 59,99 = 5,44 s behind Bert.
    EXPECT_EQ(names(), QStringList({"Bert", "Emil", "Cara"}));
    EXPECT_EQ(column(results.model(), ResultsTable::behindColumn),
              QStringList({"", "+5,44", "+5,44"}));

    clickHeading(QStringLiteral("Name"));
    EXPECT_EQ(names(), QStringList({"Bert", "Cara", "Emil"}));
    EXPECT_EQ(header.sortIndicatorSection(), ResultsTable::nameColumn);
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_FALSE(results.ui().byTime->isChecked());
    EXPECT_FALSE(results.ui().byNumber->isChecked());

    clickHeading(QStringLiteral("Name"));
    EXPECT_EQ(names(), QStringList({"Emil", "Cara", "Bert"}));
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::DescendingOrder);

    // The Name column was left descending. Changing to another column must not carry that
    // direction over.
    clickHeading(QStringLiteral("Nr."));
    EXPECT_EQ(column(results.model(), ResultsTable::numberColumn), QStringList({"5", "7", "9"}))
        << "a new column starts with the lowest";
    EXPECT_TRUE(results.ui().byNumber->isChecked());

    // The first click orders ascending, the second turns it round. Emil and Cara are equally far
    // behind, and Emil still stands before Cara in the reversed order.
    clickHeading(QStringLiteral("Rückstand"));
    clickHeading(QStringLiteral("Rückstand"));
    EXPECT_EQ(names(), QStringList({"Emil", "Cara", "Bert"})) << "the slowest first";
    EXPECT_FALSE(results.ui().byTime->isChecked());

    // The button restores the ranking and moves the arrow back to the rank column, although no
    // heading was clicked.
    QTest::mouseClick(results.ui().byTime, Qt::LeftButton);
    EXPECT_EQ(names(), QStringList({"Bert", "Emil", "Cara"}));
    EXPECT_EQ(header.sortIndicatorSection(), ResultsTable::rankColumn);
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::AscendingOrder);

    // The printout takes the list as it is ordered.
    clickHeading(QStringLiteral("Name"));
    clickHeading(QStringLiteral("Name"));
    // Showing the preview is enough to have the table drawn, so the recorder has an entry even
    // though the preview is rejected.
    whenModalShows<QPrintPreviewDialog>([](QPrintPreviewDialog& preview) { preview.reject(); });
    QTest::mouseClick(results.ui().print, Qt::LeftButton);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back().names, QStringList({"Emil", "Cara", "Bert"}));
}

TEST_F(ResultsOutputs, WithoutThePrintSupportPrintingSaysSoAndPrintsNothing) {
    // Null stands for a program without print support. It replaces what the constructor installed.
    SetPrintPreview(nullptr);
    showRead();
    QString told;
    whenModalShows<QMessageBox>([&told](QMessageBox& box) {
        told = box.text();
        box.accept();
    });
    QTest::mouseClick(results.ui().print, Qt::LeftButton);
    EXPECT_TRUE(told.startsWith(QStringLiteral("Drucken ist nicht möglich"))) << told.toStdString();
    EXPECT_TRUE(written.empty());
}

TEST_F(ResultsOutputs, PrintPreviewShowsTheListInItsOrder) {
    showRead();
    QTest::mouseClick(results.ui().byNumber, Qt::LeftButton);
    EXPECT_EQ(column(results.model(), ResultsTable::numberColumn), QStringList({"5", "7", "9"}));
    // Ordering by number moves the rows but does not rank them anew: runs 5 and 7 keep their
    // shared 2. and run 9 its 1. at the end.
    EXPECT_EQ(column(results.model(), ResultsTable::rankColumn), QStringList({"2.", "2.", "1."}));
    EXPECT_EQ(results.model().order(), ResultsOrder::ByNumber);

    whenModalShows<QPrintPreviewDialog>([](QPrintPreviewDialog& preview) { preview.reject(); });
    QTest::mouseClick(results.ui().print, Qt::LeftButton);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back().heading, QStringLiteral("16.12.2026"));
    EXPECT_EQ(written.back().rows, 3U);
}

} // namespace
