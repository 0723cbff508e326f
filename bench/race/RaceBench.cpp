// A club race of 2 000 participants in ten categories and two runs, 8 000 runs in the
// protocol (every participant has a false start, abandoned, before the run that counts):
// importing the start list (CSV, and .xlsx as openpyxl writes it), ranking the race from the
// protocol, and the GUI thread's share of a new protocol line while the race results window shows
// the race and while the Anzeigetafel shows the places in the categories.
#include "protocol/format/ParsedProtocol.h"
#include "protocol/format/ProtocolLines.h"
#include "protocol/format/TimeText.h"
#include "race/RaceRecord.h"
#include "race/import/StartListImport.h"
#include "race/import/XlsxTable.h"
#include "race/output/RaceResultsWindow.h"
#include "race/ranking/RaceRankingJob.h"
#include "race/ranking/RaceStandings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>
#include <benchmark/benchmark.h>

namespace {

constexpr int participants = 2'000;
const Race race{QStringLiteral("Vereinsmeisterschaft"), QDate(2026, 12, 17),
                QStringLiteral("Oberwald"), QStringLiteral("SC Tal"), 2};

std::vector<Participant> startList() {
    std::vector<Participant> list;
    for (int number = 1; number <= participants; ++number)
        list.push_back(Participant{number, QStringLiteral("Läufer %1").arg(number),
                                   QStringLiteral("Max"), QStringLiteral("SC Tal"),
                                   QStringLiteral("Klasse %1").arg(number % 10), 1990});
    return list;
}

// With a byte-order mark, as spreadsheet programs save "CSV UTF-8".
QByteArray startListCsv(bool byteOrderMark = true) {
    QString text = QStringLiteral("Startnummer;Name;Vorname;Verein;Klasse;Jahrgang\r\n");
    for (const Participant& p : startList())
        text += QStringLiteral("%1;%2;%3;%4;%5;%6\r\n")
                    .arg(p.startNumber)
                    .arg(p.surname, p.firstName, p.club, p.category)
                    .arg(*p.yearOfBirth);
    return (byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
}

QStringList protocol() {
    QStringList lines;
    std::uint32_t spread = 12'345;
    for (int raceRun = 1; raceRun <= 2; ++raceRun) {
        lines << ProtocolLines::RaceRunLine(raceRun) << QString();
        for (int number = 1; number <= participants; ++number) {
            const QString mark = ProtocolLines::Mark(false);
            const QString start =
                ProtocolLines::StartLine(mark, ProtocolLines::TimeOfDay(QTime(10, 0)));
            // The run entry's number is the start number; the name is filled in from the list.
            const QString numberLine =
                ProtocolLines::NumberLine(number, QStringLiteral("Läufer %1 Max").arg(number));
            lines << numberLine << start << ProtocolLines::AbandonLine(mark, TimeToText(1'200, 2))
                  << QString();
            spread = spread * 1'103'515'245U + 12'345U;
            const auto time = std::int32_t(60'000 + spread % 30'000);
            lines << numberLine << start << ProtocolLines::StopLine(mark, TimeToText(time, 2))
                  << QString();
        }
    }
    return lines;
}

void BM_ImportStartListCsv(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("startliste.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(startListCsv()) < 0)
        state.SkipWithError("no start list");
    file.close();
    for (auto _ : state) {
        const StartListImport import = ReadStartListFile(path);
        benchmark::DoNotOptimize(import.participants.data());
    }
}
BENCHMARK(BM_ImportStartListCsv)->Unit(benchmark::kMillisecond);

// The same 2 000 rows in a workbook written by openpyxl (shared strings, numbers as numbers).
void BM_ImportStartListXlsx(benchmark::State& state) {
    SetXlsxReader(&ReadXlsxTable);
    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("startliste.csv"));
    const QString workbook = folder.filePath(QStringLiteral("startliste.xlsx"));
    QFile file(csv);
    if (!file.open(QIODevice::WriteOnly) || file.write(startListCsv(false)) < 0)
        state.SkipWithError("no start list");
    file.close();
    QProcess maker;
    maker.start(QStringLiteral(KRONALT_SYSTEM_PYTHON), {QStringLiteral(KRONALT_WORKBOOK_MAKER),
                                                        QStringLiteral("openpyxl"), csv, workbook});
    if (!maker.waitForFinished(120'000) || maker.exitCode() != 0) {
        state.SkipWithError("openpyxl wrote no workbook");
        return;
    }
    if (ReadStartListFile(workbook).participants.size() != std::size_t(participants)) {
        state.SkipWithError("the workbook's rows were not all taken");
        return;
    }
    for (auto _ : state) {
        const StartListImport import = ReadStartListFile(workbook);
        benchmark::DoNotOptimize(import.participants.data());
    }
}
BENCHMARK(BM_ImportStartListXlsx)->Unit(benchmark::kMillisecond);

// What a worker does on every new reading of the protocol: rank, build the texts.
void BM_RankRaceFromProtocol(benchmark::State& state) {
    const auto job = RaceRankingJob(race, startList(), RecordOfLines(protocol()));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildRaceResultsSheet(job()));
}
BENCHMARK(BM_RankRaceFromProtocol)->Unit(benchmark::kMillisecond);

// The GUI thread's share of a new protocol line with the results shown: taking what the
// ranking needs, then taking the ranked results into the window, which tells the rows
// that changed, and painting it. The feed's reading and the worker's ranking in between
// are not counted: the pool is waited for before the GUI thread takes the result.
void BM_GuiThreadPerProtocolLine(benchmark::State& state) {
    const std::vector<Participant> list = startList();
    std::vector<TimingEvent> record = RecordOfLines(protocol());
    TimingEventReader reader(record);
    qint64 guiNanoseconds = 0;
    RaceResultsWindow window(
        [&] {
            QElapsedTimer timer;
            timer.start();
            auto job = RaceRankingJob(race, list, record);
            guiNanoseconds += timer.nsecsElapsed();
            return job;
        },
        QString());
    window.showInFront();
    window.model().waitUntilRanked();
    QCoreApplication::processEvents();
    int resets = 0;
    int changes = 0;
    QObject::connect(&window.model(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    QObject::connect(&window.model(), &QAbstractItemModel::dataChanged, [&changes] { ++changes; });
    // Each line is a time of its own, so that it moves a participant in the results.
    std::int32_t time = 60'000;
    for (auto _ : state) {
        guiNanoseconds = 0;
        const QString mark = ProtocolLines::Mark(false);
        for (const QString& line :
             {ProtocolLines::NumberLine(1, QStringLiteral("Läufer 1 Max")),
              ProtocolLines::StartLine(mark, ProtocolLines::TimeOfDay(QTime(11, 0))),
              ProtocolLines::StopLine(mark, TimeToText(time -= 10, 2)), QString()})
            record.push_back(reader.read(line, std::nullopt, QDateTime()));
        window.protocolChanged();
        QCoreApplication::processEvents(); // takes the job, the worker starts
        QThreadPool::globalInstance()->waitForDone();
        QElapsedTimer swap;
        swap.start();
        QCoreApplication::processEvents(); // the ranked results, the rows that changed
        QCoreApplication::processEvents(); // painted
        guiNanoseconds += swap.nsecsElapsed();
        state.SetIterationTime(double(guiNanoseconds) / 1e9);
    }
    state.counters["rows"] = double(list.size());
    state.counters["resets"] = resets;
    state.counters["changes"] = changes;
}
BENCHMARK(BM_GuiThreadPerProtocolLine)->UseManualTime()->Unit(benchmark::kMillisecond);

// The Anzeigetafel's places in the categories: the GUI thread's share of a new protocol
// line (taking what the ranking needs, taking the places in, the finisher's place looked
// up), the worker's placing not counted; and the start list's categories taken at once.
void BM_GuiThreadBoardPlacesPerLine(benchmark::State& state) {
    const std::vector<Participant> list = startList();
    ProtocolSnapshot snapshot = SnapshotOfLines(protocol());
    ParsedProtocolPtr reading = ParseProtocol(snapshot);
    const std::vector<TimingEvent> record = RecordOfLines(protocol());
    qint64 guiNanoseconds = 0;
    SharedRecord shared;
    RaceStandings standings([&] {
        QElapsedTimer timer;
        timer.start();
        auto job = RankedRaceJob(race, list, shared.take(record));
        guiNanoseconds += timer.nsecsElapsed();
        return job;
    });
    QString place;
    const ProtocolRun finisher = reading->reading.runs.back();
    QObject::connect(&standings, &RaceStandings::rankingChanged,
                     [&] { place = standings.placeOf()(finisher); });
    standings.setRace(list);
    standings.waitUntilRanked();
    if (place.isEmpty())
        state.SkipWithError("the last finisher has no place");
    for (auto _ : state) {
        guiNanoseconds = 0;
        snapshot.push_back(QStringLiteral("Bemerkung") + QChar::ParagraphSeparator);
        reading = ParseProtocol(snapshot);
        standings.protocolChanged();
        QCoreApplication::processEvents(); // takes the job, the worker starts
        QThreadPool::globalInstance()->waitForDone();
        QElapsedTimer take;
        take.start();
        QCoreApplication::processEvents(); // the places taken, the finisher's looked up
        guiNanoseconds += take.nsecsElapsed();
        state.SetIterationTime(double(guiNanoseconds) / 1e9);
    }
}
BENCHMARK(BM_GuiThreadBoardPlacesPerLine)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartListCategories(benchmark::State& state) {
    const std::vector<Participant> list = startList();
    RaceStandings standings([] { return [] { return RankedRace(); }; });
    for (auto _ : state) {
        standings.setRace(list);
        benchmark::DoNotOptimize(standings.categoryOf());
    }
}
BENCHMARK(BM_StartListCategories)->Unit(benchmark::kMillisecond);

} // namespace
