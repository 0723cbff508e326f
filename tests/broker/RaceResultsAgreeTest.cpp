// Everyone who shows a race shows the same results: the results window, `--results`, the
// live page's JSON, the broker's snapshot and the results board on a second PC, each read
// here with a reader of its own, for a two-run race with a tie, a time behind, a DNS, a
// DNF, a DSQ, a forerunner and a corrected time.
#include "app/ResultsBoard.h"
#include "app/TFormMain.h"
#include "app/TimeRunByKeys.h"
#include "broker/BrokerSubscription.h"
#include "broker/BrokerTestSupport.h"
#include "broker/MosquittoBroker.h"
#include "features/livepage/LivePageFeature.h"
#include "features/livepage/LivePublication.h"
#include "features/race/RaceCommands.h"
#include "features/race/RaceFeature.h"
#include "features/race/RaceMenu.h"
#include "features/results/ResultsFeature.h"
#include "race/CorrectionDialog.h"
#include "race/OpenRace.h"
#include "race/RaceFile.h"
#include "race/output/RaceResultsView.h"
#include "race/ranking/RaceStandings.h"
#include "support/FakePlatform.h"
#include "support/ModalDialogDriver.h"
#include "web/LiveWebServer.h"
#include "web/WebClient.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// The registry key that gets the MqttBroker value below, before the main window is built on the
// fake platform.
const QString keyPath = QStringLiteral("\\Software\\Kronalt");

// "category|rank|number|run 1|run 2|total|behind|status", the rank without its point,
// the status without a DSQ's reason: what every reader must agree on.
QString rowOf(const QString& category, QString rank, int number, const QStringList& runs,
              const QString& total, const QString& behind, const QString& status) {
    // A table shows the rank as "1." and the JSON gives it as the number 1; without the point both
    // compare as "1".
    rank.remove(u'.');
    // A JSON entry without a rank arrives as "0", because toInt() of a missing value is 0, and
    // leaves as an empty field like an empty table cell. value() gives an empty string past the
    // end of the list, so a participant with one run still fills both run fields. The status is
    // cut at its first colon, which drops a reason written after it; a status without a colon
    // stays whole.
    return QStringList{category,
                       rank == u"0" ? QString() : rank,
                       QString::number(number),
                       runs.value(0),
                       runs.value(1),
                       total,
                       behind,
                       status.section(u':', 0, 0)}
        .join(u'|');
}

// The results window as it shows them: a category per top row, its participants below;
// participants without any result yet are no result.
QStringList windowRows(const QAbstractItemModel& model) {
    QStringList rows;
    // The model is a tree, so a cell is found through its category's index. Without that parent
    // the same row and column would address a top row instead.
    const auto cell = [&model](const QModelIndex& parent, int row, int column) {
        return model.index(row, column, parent).data().toString();
    };
    for (int section = 0; section < model.rowCount(); ++section) {
        const QModelIndex category = model.index(section, 0);
        for (int row = 0; row < model.rowCount(category); ++row) {
            const QString status = cell(category, row, 9);
            // Skipped here just as commandRows skips "not_started", so both readers leave out the
            // same people.
            if (status == u"ohne Zeit")
                continue;
            // Columns 2 to 4 are not compared. "Durchgang offen" becomes an empty status, so such
            // a row reads like one that has no status to report.
            rows.append(rowOf(category.data().toString(), cell(category, row, 0),
                              cell(category, row, 1).toInt(),
                              {cell(category, row, 5), cell(category, row, 6)},
                              cell(category, row, 7), cell(category, row, 8),
                              status == u"Durchgang offen" ? QString() : status));
        }
    }
    return rows;
}

// The JSON of `kronalt --results`.
QStringList commandRows(const QJsonObject& results) {
    QStringList rows;
    const auto add = [&rows](const QString& category, const QJsonObject& entry) {
        // The counterpart of "ohne Zeit" in the window.
        if (entry["standing"].toString() == u"not_started")
            return;
        QStringList runs;
        QString status;
        for (const QJsonValue& run : entry["runs"].toArray()) {
            // toString() falls back to its argument when the value is no string: a run with the
            // status "DNF" gives "DNF", a run without a status gives its time, such as "52,00".
            runs.append(run["status"].toString(run["time"].toString()));
            // This JSON has a status per run but none for the whole entry, so the first run that
            // has one decides. Nr. 4 has a time and then a DNF, which makes the row's status DNF.
            if (status.isEmpty())
                status = run["status"].toString();
        }
        // A forerunner is marked by the standing alone. The word replaces whatever the runs gave,
        // to match what the other readers find in their status field.
        if (entry["standing"].toString() == u"forerunner")
            status = QStringLiteral("Vorläufer");
        rows.append(rowOf(category, QString::number(entry["rank"].toInt()),
                          entry["startNumber"].toInt(), runs, entry["total"].toString(),
                          entry["behind"].toString(), status));
    };
    for (const QJsonValue& category : results["categories"].toArray())
        for (const QJsonValue& entry : category["entries"].toArray())
            add(category["name"].toString(), entry.toObject());
    // Forerunners have an array of their own and no category name. They are added last, under the
    // name the window gives their section, because the comparison is of whole lists and the order
    // counts.
    for (const QJsonValue& entry : results["forerunners"].toArray())
        add(QStringLiteral("Vorläufer"), entry.toObject());
    return rows;
}

// A snapshot as the live page and the broker's subscribers get it.
QStringList snapshotRows(const QJsonObject& snapshot) {
    QStringList rows;
    // Runs and status are already display text here, so nothing is derived from them. Nothing is
    // skipped either: an entry for someone without a result would show up as an extra row and fail
    // the comparison.
    const auto add = [&rows](const QString& category, const QJsonValue& result) {
        QStringList runs;
        for (const QJsonValue& run : result["runs"].toArray())
            runs.append(run.toString());
        rows.append(rowOf(category, QString::number(result["rank"].toInt()),
                          result["number"].toInt(), runs, result["time"].toString(),
                          result["behind"].toString(), result["status"].toString()));
    };
    for (const QJsonValue& category : snapshot["categories"].toArray())
        for (const QJsonValue& result : category["results"].toArray())
            add(category["name"].toString(), result);
    for (const QJsonValue& result : snapshot["forerunners"].toArray())
        add(QStringLiteral("Vorläufer"), result);
    return rows;
}

// The board's table: Klasse, Rang, Nr., Name, 1. and 2. Durchgang, Gesamt, Rückstand,
// Status.
QStringList boardRows(const QAbstractItemModel& model) {
    QStringList rows;
    // The board's table is flat: the category stands in column 0 of each row rather than in a
    // parent. Column 3, the name, is left out of the comparison.
    const auto cell = [&model](int row, int column) {
        return model.index(row, column).data().toString();
    };
    for (int row = 0; row < model.rowCount(); ++row)
        rows.append(rowOf(cell(row, 0), cell(row, 1), cell(row, 2).toInt(),
                          {cell(row, 4), cell(row, 5)}, cell(row, 6), cell(row, 7), cell(row, 8)));
    return rows;
}

// Nr. 1 has 50,00 + 50,50 and Nr. 2 has 49,50 + 51,00, both 100,50 s or 1.40,50, so they share
// rank 1 and the next rank is 3. Nr. 5 has 101,00 s, hence +0,50. Nr. 10 has 55,00 + 53,50 =
// 1.48,50 with the corrected time; the measured 54,00 would give 1.49,00. Whoever has a DNS, DNF
// or DSQ gets neither rank nor total, and the forerunner gets none in spite of two times.
const QStringList expected{
    "Damen|1|1|50,00|50,50|1.40,50||",      "Damen|1|2|49,50|51,00|1.40,50||",
    "Damen|3|5|50,00|51,00|1.41,00|+0,50|",
    "Damen||4|52,00|DNF|||DNF",             "Damen||3|DNS||||DNS",
    "Herren|1|10|55,00|53,50|1.48,50||",    "Herren||11|56,00|DSQ|||DSQ",
    "Vorläufer||50|40,00|39,00|||Vorläufer",
};

// Listening on port 0 lets the system choose a free port. The probe closes when the function
// returns, which leaves the number for the live page's server to bind.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The texts are UTF-8 literals, and fromUtf8 keeps the "ä" of "Vorläufer" intact. The "X" is
// filler, since no reader here compares names.
Participant participant(int number, const char* surname, const char* category) {
    return Participant{number, QString::fromUtf8(surname), QStringLiteral("X"), {},
                       QString::fromUtf8(category), std::nullopt};
}

// The race is timed once through the main window, then five readers turn their own source into
// rows and compare them with the one list above. What arrives asynchronously is polled with
// Eventually; the command's output is final when the process ends and is compared once.
TEST(RaceResultsAgree, TheWindowTheCommandThePageTheBrokerAndTheBoardShowOneRanking) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start()) << broker.failure().toStdString();
    const QString url = broker.url(QStringLiteral("vereinsrennen"));
    TestSubscriber website(broker.port(), QStringLiteral("kronalt/vereinsrennen/results"),
                           QStringLiteral("vereinsseite"));
    // Waiting for the broker's acknowledgement puts the subscription in place before the main
    // window exists, so the website is there for the first snapshot.
    ASSERT_TRUE(Eventually([&] { return website.subscribed(); }));

    QTemporaryDir folder;
    const QString racePath = folder.filePath(QStringLiteral("rennen.kronalt"));
    // Each number has a part: 1 and 2 tie, 3 does not start, 4 drops out in the second run, 5 is
    // behind, 10 gets the corrected time, 11 is disqualified and 50 is the forerunner.
    RaceFile::create(racePath, Race{.name = QStringLiteral("Vereinsrennen"),
                                    .date = QDate(2027, 1, 17),
                                    .place = {},
                                    .organiser = {},
                                    .runCount = 2})
        ->replaceStartList({participant(1, "Adler", "Damen"), participant(2, "Berg", "Damen"),
                            participant(3, "Christ", "Damen"), participant(4, "Dorn", "Damen"),
                            participant(5, "Eder", "Damen"),
                            participant(10, "Egger", "Herren"), participant(11, "Fink", "Herren"),
                            participant(50, "Vogel", "Vorläufer")});

    FakePlatform fake;
    fake.ticks.value = 1'000'000;
    // The broker's address and both module links have to be in place before the window is built
    // from this platform.
    fake.registry.setValue(keyPath, RegistryValue::string(QStringLiteral("MqttBroker"), url));
    LinkBrokerModule(fake.location.directory.path());
    QFile::link(QStringLiteral(KRONALT_RACE_RESULTS_MODULE),
                fake.location.directory.filePath(QStringLiteral("libkronalt-race-results.so")));
    TFormMain window(fake.platform());
    // The page's server counts by the same fake ticks as the window, so the two share one clock.
    // The factory is set before the settings bring in the port.
    window.feature<LivePageFeature>()->publication().setServerFactory(
        [&fake](QString&) { return CreateLiveWebServer(fake.ticks); });
    Settings settings = window.settings();
    settings.WebPort = freePort();
    window.applySettings(settings);
    window.show();
    QApplication::setActiveWindow(&window);
    RaceCommands& commands = window.feature<RaceFeature>()->commands();
    ASSERT_TRUE(commands.openRace(racePath));

    // Nr. 3 is left out of the first run and gets the DNS below instead of a time.
    for (const auto& [number, milliseconds] : std::vector<std::pair<int, std::uint32_t>>{
             {50, 40'000}, {1, 50'000}, {2, 49'500}, {4, 52'000}, {5, 50'000}, {10, 55'000}, {11, 56'000}})
        TimeRunByKeys(window, fake.ticks, number, milliseconds);
    commands.setStatus(StatusEntry{3, 1, RunStatus::Dns, {}});
    // Run 2 is chosen after all entries for run 1, as the keys give a number and a time but no
    // run.
    window.feature<RaceFeature>()->menu().secondRun->trigger();
    // Nr. 2 goes before Nr. 1 here, so the order of the tied pair cannot simply follow the order
    // of timing. Nr. 4 has no time in this run because of its later DNF.
    for (const auto& [number, milliseconds] : std::vector<std::pair<int, std::uint32_t>>{
             {50, 39'000}, {2, 51'000}, {1, 50'500}, {5, 51'000}, {10, 54'000}, {11, 53'000}}) {
        TimeRunByKeys(window, fake.ticks, number, milliseconds);
        // RESET's next starter goes past 3, out of the race after the first run's DNS.
        if (number == 2) {
            EXPECT_EQ(window.ui().seStartN->value(), 4);
        }
    }
    // Nr. 11 was timed at 53,00 in this run; the DSQ takes the place of that time in the results.
    // The reason must not reach the compared rows, which is why rowOf cuts it off.
    commands.setStatus(StatusEntry{11, 2, RunStatus::Dsq, QStringLiteral("Tor 7 ausgelassen")});
    commands.setStatus(StatusEntry{4, 2, RunStatus::Dnf, {}});
    // The finish photo gives Nr. 10 half a second back in the second run.
    whenModalShows<CorrectionDialog>([](CorrectionDialog& dialog) {
        dialog.timeField()->setText(QStringLiteral("53,50"));
        dialog.reasonField()->setText(QStringLiteral("Zielfoto"));
        dialog.buttons()->button(QDialogButtonBox::Ok)->click();
    });
    // The dialog is modal and holds this call until it is closed, so the handler that fills it in
    // has to be set up beforehand.
    window.race().askToCorrectTime(10, 2, &window);

    // The window, once the race's last ranking is in.
    QApplication::setActiveWindow(&window);
    // The correction dialog had taken the activation, and Qt matches a shortcut against the active
    // window, hence the activation just before Ctrl+E.
    QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
    ASSERT_NE(window.feature<ResultsFeature>()->raceResults(), nullptr);
    const auto* tree =
        window.feature<ResultsFeature>()->raceResults()->widget()->findChild<QTreeView*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(Eventually([&] { return windowRows(*tree->model()) == expected; }))
        << windowRows(*tree->model()).join(u'\n').toStdString();

    // The program run on the race file alone, as a club's script runs it.
    QProcess command;
    // A separate process shares no memory with the window, which still has the race open. It can
    // find the statuses and the correction only if they are already in the file.
    command.start(QStringLiteral(KRONALT_PROGRAM),
                  {QStringLiteral("--results"), racePath, QStringLiteral("--format"),
                   QStringLiteral("json")});
    ASSERT_TRUE(command.waitForFinished(30'000));
    EXPECT_EQ(command.exitCode(), 0) << command.readAllStandardError().toStdString();
    EXPECT_EQ(commandRows(QJsonDocument::fromJson(command.readAllStandardOutput()).object()),
              expected);

    // The live page's JSON over HTTP.
    const auto pageRows = [&] {
        // Each poll fetches the page anew. A body that is not JSON parses to an empty object and
        // so to no rows, which keeps the polling going instead of ending the test.
        return snapshotRows(
            QJsonDocument::fromJson(Fetch(quint16(settings.WebPort), "/live.json").body).object());
    };
    EXPECT_TRUE(Eventually([&] { return pageRows() == expected; }))
        << pageRows().join(u'\n').toStdString();

    // The broker's newest snapshot, as a club's website gets it.
    const auto publishedRows = [&] {
        // The subscriber keeps older snapshots too, with the newest at the back. back() on an
        // empty vector is undefined, so no message yet counts as no rows.
        const std::vector<ReceivedMessage> received = website.received();
        return received.empty()
                   ? QStringList()
                   : snapshotRows(QJsonDocument::fromJson(received.back().payload).object());
    };
    EXPECT_TRUE(Eventually([&] { return publishedRows() == expected; }))
        << publishedRows().join(u'\n').toStdString();

    // A results board on a second PC, started now: it gets the retained snapshot.
    FakeTickCounter boardTicks;
    // The board gets a tick counter of its own, as a second PC would have, and shares nothing with
    // the window but the broker's address.
    ResultsBoard board(
        [](const BrokerSubscriptionSetup& setup) { return CreateBrokerSubscription(setup); },
        BrokerSubscriptionSetup{.address = url,
                                .caFile = {},
                                .sessionId = QStringLiteral("tafel-ziel"),
                                .secrets = nullptr,
                                .statusChanged = {},
                                .lineArrived = {},
                                .snapshotArrived = {}},
        boardTicks);
    board.show();
    EXPECT_TRUE(Eventually([&] { return boardRows(board.results()) == expected; }))
        << boardRows(board.results()).join(u'\n').toStdString();
}

} // namespace
