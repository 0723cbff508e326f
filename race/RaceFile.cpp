/*
 * Keeps one race in an SQLite file, giving it out as plain values and taking changes as whole
 * transactions. A RaceFile holds the path and the name of a Qt connection; its methods look the
 * connection up by that name, so openConnection must have succeeded first, which create and open
 * see to. Writes go through inTransaction, where the exec helpers throw StatementFailed and the
 * rollback and the German message are handled in one place. Reads run outside it and call fail
 * themselves, so both ways end in ERaceFileError.
 */
#include "race/RaceFile.h"

#include "protocol/format/RunStatus.h"
#include "race/RaceRecord.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <set>

namespace {

// "KRON" in the file's header: tells a race file from any other SQLite database.
constexpr int raceApplicationId = 0x4B524F4E;
// The layout this program writes; a file with a higher one comes from a newer Kronalt.
// Version 1 had no timing record; it is added at the first opening.
constexpr int schemaVersion = 2;

// Kept apart from schema because two paths run it: create for a new file and openConnection for
// one of version 1, so both end with the same table. start_number and tick_ms may be NULL, for an
// event without them.
const char* const timingRecordTable =
    "CREATE TABLE timing_event (sequence INTEGER PRIMARY KEY CHECK (sequence > 0), "
    "kind TEXT NOT NULL, start_number INTEGER, race_run INTEGER NOT NULL, mark TEXT NOT NULL, "
    "time_text TEXT NOT NULL, tick_ms INTEGER, time_of_day TEXT NOT NULL, line TEXT NOT NULL)";

// CHECK (id = 1) holds the race table to one row, the one race() reads and setRace updates.
// start_order gives the place in the list, independent of start_number, which is unique by itself.
// status has no foreign key to start_list, so a status outlives a replaced start list, even for a
// number no longer in it.
const char* const schema[] = {
    "CREATE TABLE race (id INTEGER PRIMARY KEY CHECK (id = 1), name TEXT NOT NULL, "
    "date TEXT NOT NULL, place TEXT NOT NULL, organiser TEXT NOT NULL, "
    "run_count INTEGER NOT NULL CHECK (run_count IN (1, 2)))",
    "CREATE TABLE start_list (start_order INTEGER PRIMARY KEY, "
    "start_number INTEGER NOT NULL UNIQUE CHECK (start_number > 0), surname TEXT NOT NULL, "
    "first_name TEXT NOT NULL, club TEXT NOT NULL, category TEXT NOT NULL, "
    "year_of_birth INTEGER)",
    "CREATE TABLE status (start_number INTEGER NOT NULL, run INTEGER NOT NULL, "
    "status TEXT NOT NULL CHECK (status IN ('DNS', 'DNF', 'DSQ')), reason TEXT NOT NULL, "
    "PRIMARY KEY (start_number, run))",
};

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// SQLite's reason in German where the operator can do something about it.
QString reasonOf(const QSqlError& error) {
    bool numeric = false;
    // SQLite's extended codes carry the primary code in the low byte, so the mask folds them
    // together: 778, a failed write, becomes 10 and is told as an input or output error. An error
    // without a numeric code skips the switch and shows its own text.
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    if (numeric) {
        switch (code) {
        case 5: // SQLITE_BUSY
        case 6: // SQLITE_LOCKED
            return QStringLiteral("Die Datei ist von einem anderen Programm gesperrt.");
        case 8: // SQLITE_READONLY
            return QStringLiteral("Die Datei ist schreibgeschützt.");
        case 10: // SQLITE_IOERR
            return QStringLiteral("Ein- oder Ausgabefehler beim Zugriff auf die Datei (%1).")
                .arg(error.databaseText());
        case 13: // SQLITE_FULL
            return QStringLiteral("Der Datenträger ist voll.");
        case 14: // SQLITE_CANTOPEN
            return QStringLiteral("Die Datei lässt sich nicht öffnen.");
        case 26: // SQLITE_NOTADB
            return QStringLiteral("Die Datei ist keine Renndatei von Kronalt.");
        default:
            break;
        }
    }
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Unbekannter Fehler.") : text;
}

// The arg() with three arguments fills all places in one pass, so a path that itself contains "%3"
// is not filled in again.
[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason) {
    throw ERaceFileError(QStringLiteral("%1 „%2“: %3").arg(what, shown(path), reason));
}

// A null QString would be bound as SQL NULL; the text columns hold an empty text.
QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

// A QVariant made from a type alone is null and is bound as SQL NULL, so a missing year of birth
// or start number stays distinct from 0.
QVariant nullable(const std::optional<int>& value) {
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<int>());
}

// A statement that failed inside a change: it ends the change, which is rolled back.
struct StatementFailed {
    QSqlError error;
};

// Runs a prepared query. Both exec helpers belong inside a change given to inTransaction: nothing
// else catches StatementFailed.
void exec(QSqlQuery& query) {
    if (!query.exec())
        throw StatementFailed{query.lastError()};
}

void exec(QSqlQuery& query, const QString& statement) {
    if (!query.exec(statement))
        throw StatementFailed{query.lastError()};
}

// Qt's connection names are shared by the whole process, and adding one under a name in use
// replaces the older connection. The counter keeps two RaceFile objects apart even on the same
// path; relaxed order is enough, as only the number's uniqueness matters.
QString uniqueConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("kronalt-race-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

// Opens nothing yet; openConnection has to follow before any other method that reaches the
// database.
RaceFile::RaceFile(QString path) : path_(std::move(path)), connection_(uniqueConnectionName()) {}

RaceFile::~RaceFile() {
    {
        // The inner block ends this handle's life before removeDatabase, which must not run while
        // a QSqlDatabase for the connection still exists. The false keeps the lookup from opening
        // a closed connection.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

// Built under a name of its own and renamed into place once whole, so that a kill
// while it is made never leaves a file under the race's name that is no race file.
std::unique_ptr<RaceFile> RaceFile::create(const QString& path, const Race& race) {
    const QString what = QStringLiteral("Die Renndatei ließ sich nicht anlegen");
    if (QFileInfo::exists(path))
        fail(what, path, QStringLiteral("Es gibt schon eine Datei dieses Namens."));
    const QString draftPath = path + QStringLiteral(".entsteht");
    // The journal goes too: SQLite would take one left beside a new draft of the same name as that
    // draft's own and try to roll it back into it.
    const auto removeDraft = [&draftPath] {
        QFile::remove(draftPath);
        QFile::remove(draftPath + QStringLiteral("-journal"));
    };
    removeDraft(); // what a killed attempt left
    try {
        // The draft lives inside the try block, so its connection is closed before the rename
        // below and, after a failure, before the handler deletes the file.
        RaceFile draft(draftPath);
        draft.openConnection(true);
        draft.inTransaction(what, [&](QSqlQuery& query) {
            for (const char* statement : schema)
                exec(query, QString::fromLatin1(statement));
            exec(query, QString::fromLatin1(timingRecordTable));
            exec(query, QStringLiteral("PRAGMA application_id = %1").arg(raceApplicationId));
            exec(query, QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion));
            // A placeholder row, because setRace only updates: without it the UPDATE would match
            // no row and the race's data would be lost without an error.
            exec(query, QStringLiteral("INSERT INTO race (id, name, date, place, organiser, "
                                       "run_count) VALUES (1, '', '', '', '', 1)"));
        });
        // Stands after the transaction above, not in it: setRace begins one of its own, and SQLite
        // does not nest them.
        draft.setRace(race);
    } catch (const ERaceFileError&) {
        removeDraft();
        throw;
    }
    // QFile::rename does not overwrite, so a file that took the name since the check at the top is
    // kept and the draft is dropped.
    if (!QFile::rename(draftPath, path)) {
        removeDraft();
        fail(what, path, QStringLiteral("Die fertige Datei ließ sich nicht umbenennen."));
    }
    // The finished file is opened afresh under its final name and passes the same checks as any
    // other race file.
    return open(path);
}

std::unique_ptr<RaceFile> RaceFile::open(const QString& path) {
    const QString what = QStringLiteral("Die Renndatei ließ sich nicht öffnen");
    const QFileInfo info(path);
    // Checked first because SQLite, as Qt opens it, would create an empty database for a path that
    // does not exist.
    if (!info.exists())
        fail(what, path, QStringLiteral("Die Datei gibt es nicht."));
    if (!info.isFile())
        fail(what, path, QStringLiteral("Das ist keine gewöhnliche Datei."));
    std::unique_ptr<RaceFile> file(new RaceFile(path));
    file->openConnection(false);
    return file;
}

void RaceFile::openConnection(bool mayCreate) {
    const QString what = QStringLiteral("Die Renndatei ließ sich nicht öffnen");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    if (!db.isValid())
        fail(what, path_,
             QStringLiteral("Der SQLite-Treiber von Qt fehlt (Paket libqt6sql6-sqlite)."));
    db.setDatabaseName(path_);
    // Waits up to three seconds for another program's lock before the busy error comes back and
    // reasonOf words it.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
    if (!db.open())
        fail(what, path_, reasonOf(db.lastError()));

    QSqlQuery query(db);
    // Read before anything is written, so that a file of another kind stays untouched.
    if (!mayCreate) {
        // SQLite reads the file's header only when a statement needs it, so a file that is no
        // database passes db.open() and is found out here, as code 26. A new draft skips these
        // checks, as it has no application id yet.
        if (!query.exec(QStringLiteral("PRAGMA application_id")) || !query.next())
            fail(what, path_, reasonOf(query.lastError()));
        if (query.value(0).toInt() != raceApplicationId)
            fail(what, path_, QStringLiteral("Die Datei ist keine Renndatei von Kronalt."));
        if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
            fail(what, path_, reasonOf(query.lastError()));
        const int version = query.value(0).toInt();
        if (version > schemaVersion)
            fail(what, path_,
                 QStringLiteral("Die Renndatei stammt von einer neueren Version von Kronalt."));
        // Stays true for the life of this object, even after the upgrade below, so that callers
        // can still ask; the next opening finds version 2 and leaves it false.
        upgradedFromVersion1_ = version == 1;
    }
    // A rollback journal with full synchronisation: a commit is on the disk when it
    // returns, an interrupted one is rolled back at the next opening, and the race stays
    // one file that can be copied while the program is closed.
    for (const QString& pragma : {QStringLiteral("PRAGMA journal_mode = DELETE"),
                                  QStringLiteral("PRAGMA synchronous = FULL")}) {
        if (!query.exec(pragma))
            fail(what, path_, reasonOf(query.lastError()));
    }
    if (upgradedFromVersion1_) {
        inTransaction(what, [](QSqlQuery& upgrade) {
            exec(upgrade, QString::fromLatin1(timingRecordTable));
            exec(upgrade, QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion));
        });
    }
}

// Runs change between begin and commit with one query it may prepare and run repeatedly. A
// StatementFailed is rolled back and becomes an ERaceFileError that starts with what; any other
// exception is rolled back and passed on unchanged. Calls must not nest, as the inner begin would
// fail.
template <typename Change> void RaceFile::inTransaction(const QString& what, Change&& change) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction())
        fail(what, path_, reasonOf(db.lastError()));
    QSqlQuery query(db);
    try {
        query.setForwardOnly(true);
        change(query);
    } catch (const StatementFailed& failed) {
        db.rollback();
        fail(what, path_, reasonOf(failed.error));
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        // Taken before the rollback, which may replace the connection's last error. The rollback
        // is needed because a commit refused for a lock leaves the transaction open.
        const QSqlError error = db.lastError();
        db.rollback();
        fail(what, path_, reasonOf(error));
    }
}

Race RaceFile::race() const {
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    // A query that ran but gave no row has no valid error, so the missing row gets a text of its
    // own.
    if (!query.exec(QStringLiteral(
            "SELECT name, date, place, organiser, run_count FROM race WHERE id = 1")) ||
        !query.next())
        fail(QStringLiteral("Die Renndatei ließ sich nicht lesen"), path_,
             query.lastError().isValid() ? reasonOf(query.lastError())
                                         : QStringLiteral("Die Daten des Rennens fehlen."));
    return Race{.name = query.value(0).toString(),
                .date = QDate::fromString(query.value(1).toString(), Qt::ISODate),
                .place = query.value(2).toString(),
                .organiser = query.value(3).toString(),
                .runCount = query.value(4).toInt()};
}

void RaceFile::setRace(const Race& race) {
    inTransaction(QStringLiteral("Die Daten des Rennens ließen sich nicht speichern in"),
                  [&](QSqlQuery& query) {
                      query.prepare(QStringLiteral(
                          "UPDATE race SET name = ?, date = ?, place = ?, organiser = ?, "
                          "run_count = ? WHERE id = 1"));
                      query.addBindValue(text(race.name));
                      // An invalid date is stored as an empty text, which satisfies NOT NULL, and
                      // race() reads it back as an invalid date again.
                      query.addBindValue(text(race.date.toString(Qt::ISODate)));
                      query.addBindValue(text(race.place));
                      query.addBindValue(text(race.organiser));
                      // The table's CHECK admits 1 and 2 alone, so any other count, such as 0 or
                      // 3, is stored as 1.
                      query.addBindValue(race.runCount == 2 ? 2 : 1);
                      exec(query);
                  });
}

std::vector<Participant> RaceFile::startList() const {
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT start_number, surname, first_name, club, category, "
                                   "year_of_birth FROM start_list ORDER BY start_order")))
        fail(QStringLiteral("Die Startliste ließ sich nicht lesen aus"), path_,
             reasonOf(query.lastError()));
    std::vector<Participant> participants;
    while (query.next()) {
        Participant& participant = participants.emplace_back();
        participant.startNumber = query.value(0).toInt();
        participant.surname = query.value(1).toString();
        participant.firstName = query.value(2).toString();
        participant.club = query.value(3).toString();
        participant.category = query.value(4).toString();
        // Without the null test a missing year would be read as the year 0.
        if (!query.value(5).isNull())
            participant.yearOfBirth = query.value(5).toInt();
    }
    return participants;
}

void RaceFile::replaceStartList(const std::vector<Participant>& participants) {
    const QString what = QStringLiteral("Die Startliste ließ sich nicht speichern in");
    // The list is checked before the transaction begins, so the message can name the faulty number
    // where the table's own constraints would give SQLite's wording.
    std::set<int> numbers;
    for (const Participant& participant : participants) {
        if (participant.startNumber < 1)
            fail(what, path_, QStringLiteral("Eine Startnummer fehlt."));
        if (!numbers.insert(participant.startNumber).second)
            fail(what, path_,
                 QStringLiteral("Die Startnummer %1 steht zweimal in der Liste.")
                     .arg(participant.startNumber));
    }
    inTransaction(what, [&](QSqlQuery& query) {
        // The old rows must go first, or numbers kept from the old list would clash with the new
        // ones. If an insert fails, the rollback brings them back; an empty list simply leaves the
        // table empty.
        exec(query, QStringLiteral("DELETE FROM start_list"));
        query.prepare(QStringLiteral(
            "INSERT INTO start_list (start_order, start_number, surname, first_name, club, "
            "category, year_of_birth) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        int order = 0;
        for (const Participant& participant : participants) {
            // The place in the vector becomes start_order, counted from 1, and startList() sorts
            // by it to give the same order back.
            query.addBindValue(++order);
            query.addBindValue(participant.startNumber);
            query.addBindValue(text(participant.surname));
            query.addBindValue(text(participant.firstName));
            query.addBindValue(text(participant.club));
            query.addBindValue(text(participant.category));
            query.addBindValue(nullable(participant.yearOfBirth));
            exec(query);
        }
    });
}

std::vector<StatusEntry> RaceFile::statuses() const {
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "SELECT start_number, run, status, reason FROM status ORDER BY start_number, run")))
        fail(QStringLiteral("Die Status ließen sich nicht lesen aus"), path_,
             reasonOf(query.lastError()));
    std::vector<StatusEntry> entries;
    // The table's CHECK admits the three texts only.
    while (query.next())
        entries.push_back(
            StatusEntry{query.value(0).toInt(), query.value(1).toInt(),
                        RunStatusOfText(query.value(2).toString()).value_or(RunStatus::Dnf),
                        query.value(3).toString()});
    return entries;
}

void RaceFile::setStatus(const StatusEntry& status) {
    inTransaction(QStringLiteral("Der Status ließ sich nicht speichern in"), [&](QSqlQuery& query) {
        // The primary key of start number and run decides what is replaced: a DSQ for number 7 in
        // run 1 takes the place of its DNF there, while its row for run 2 stays.
        query.prepare(QStringLiteral("INSERT OR REPLACE INTO status (start_number, run, status, "
                                     "reason) VALUES (?, ?, ?, ?)"));
        query.addBindValue(status.startNumber);
        query.addBindValue(status.run);
        query.addBindValue(RunStatusText(status.status));
        query.addBindValue(text(status.reason));
        exec(query);
    });
}

void RaceFile::clearStatus(int startNumber, int run) {
    inTransaction(QStringLiteral("Der Status ließ sich nicht löschen in"), [&](QSqlQuery& query) {
        // Deleting a status that is not there matches no row and counts as success.
        query.prepare(QStringLiteral("DELETE FROM status WHERE start_number = ? AND run = ?"));
        query.addBindValue(startNumber);
        query.addBindValue(run);
        exec(query);
    });
}

void RaceFile::appendTimingEvent(const TimingEvent& event) {
    inTransaction(QStringLiteral("Die Zeit ließ sich nicht speichern in"), [&](QSqlQuery& query) {
        query.prepare(QStringLiteral(
            "INSERT INTO timing_event (sequence, kind, start_number, race_run, mark, time_text, "
            "tick_ms, time_of_day, line) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // The caller numbers the events. A number already used is refused by the primary key, but
        // a gap is accepted here and makes timingRecord refuse the whole record at the next
        // reading.
        query.addBindValue(static_cast<qlonglong>(event.sequence));
        query.addBindValue(TimingEventKindName(event.kind));
        query.addBindValue(nullable(event.startNumber));
        query.addBindValue(event.raceRun);
        query.addBindValue(text(event.mark));
        query.addBindValue(text(event.timeText));
        // A missing tick is stored as NULL, distinct from a tick of 0.
        query.addBindValue(event.tickMs ? QVariant(static_cast<qlonglong>(*event.tickMs))
                                        : QVariant(QMetaType::fromType<qlonglong>()));
        // The form with milliseconds matches the one timingRecord parses; plain ISODate would drop
        // them.
        query.addBindValue(text(event.timeOfDay.toString(Qt::ISODateWithMs)));
        query.addBindValue(text(event.line));
        exec(query);
    });
}

// A row that cannot be read (another program's hand in the file) is refused whole, as a
// start list is: a record with a hole would give wrong results.
std::vector<TimingEvent> RaceFile::timingRecord() const {
    const QString what = QStringLiteral("Die Zeiten ließen sich nicht lesen aus");
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT sequence, kind, start_number, race_run, mark, "
                                   "time_text, tick_ms, time_of_day, line FROM timing_event "
                                   "ORDER BY sequence")))
        fail(what, path_, reasonOf(query.lastError()));
    std::vector<TimingEvent> record;
    while (query.next()) {
        const std::optional<TimingEventKind> kind =
            TimingEventKindOfName(query.value(1).toString());
        if (!kind || query.value(0).toLongLong() != static_cast<qlonglong>(record.size() + 1))
            fail(what, path_,
                 QStringLiteral("Die Zeile %1 des Zeitprotokolls ist beschädigt.")
                     .arg(record.size() + 1));
        TimingEvent& event = record.emplace_back();
        event.sequence = query.value(0).toLongLong();
        event.kind = *kind;
        if (!query.value(2).isNull())
            event.startNumber = query.value(2).toInt();
        event.raceRun = query.value(3).toInt();
        event.mark = query.value(4).toString();
        event.timeText = query.value(5).toString();
        if (!query.value(6).isNull())
            event.tickMs = query.value(6).toLongLong();
        event.timeOfDay = QDateTime::fromString(query.value(7).toString(), Qt::ISODateWithMs);
        event.line = query.value(8).toString();
    }
    return record;
}
