/*
 * Joins an open race file to the start list model, the timing record and the dialogs, behind the
 * RaceSession interface. Race data, start list and record are read once at construction and then
 * served from memory, while changes are written to the file through callbacks or direct calls.
 * Errors travel two ways: record() returns a failed write as text, whereas opening, editing the
 * race and setting or clearing a status let ERaceFileError through to the caller.
 */
#include "race/RaceFileSession.h"

#include "race/RaceDialog.h"
#include "race/RaceFile.h"
#include "race/StartListModel.h"
#include "race/StartListWindow.h"
#include "race/StatusDialog.h"
#include "race/TimingRecord.h"

#include <QPointer>

namespace {

class RaceFileSession final : public RaceSession {
public:
    // The callbacks and the connections below capture this, so the session must stay at one
    // address for its whole life, as it does behind the unique_ptr that OpenRaceSession and
    // CreateRaceSession return.
    explicit RaceFileSession(std::unique_ptr<RaceFile> file)
        : file_(std::move(file)), race_(file_->race()),
          startList_(
              file_->startList(),
              [this](const std::vector<Participant>& list) { file_->replaceStartList(list); }),
          record_(file_->timingRecord(), [this](const TimingEvent& event) {
              // The record's writer reports by its return value: an empty text means the event is
              // in the file, any other is the reason it is not.
              try {
                  file_->appendTimingEvent(event);
                  return QString();
              } catch (const ERaceFileError& error) {
                  return error.message();
              }
          }) {
        // Connected after the list has been loaded, so the loading itself does not count as a
        // change.
        QObject::connect(&startList_, &QAbstractItemModel::dataChanged, [this] { changed(); });
        QObject::connect(&startList_, &QAbstractItemModel::rowsInserted, [this] { changed(); });
        QObject::connect(&startList_, &QAbstractItemModel::rowsRemoved, [this] { changed(); });
        QObject::connect(&startList_, &QAbstractItemModel::modelReset, [this] { changed(); });
    }
    // The window works on startList_, so it has to go before the members do. It may be gone
    // already; the QPointer is then null and the delete does nothing.
    ~RaceFileSession() override { delete window_.data(); }

    QString path() const override { return file_->path(); }
    Race race() const override { return race_; }
    const std::vector<Participant>& startList() const override { return startList_.participants(); }

    // No value means the number is not in the list; an entry with both names empty gives an empty
    // text instead. Trimming drops the space left over when one of the names is missing.
    std::optional<QString> nameOf(int startNumber) const override {
        for (const Participant& p : startList_.participants()) {
            if (p.startNumber == startNumber)
                return (p.surname + u' ' + p.firstName).trimmed();
        }
        return std::nullopt;
    }

    bool editRace(QWidget* parent) override {
        RaceDialog dialog(race_, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        race_ = dialog.race();
        file_->setRace(race_);
        return true;
    }

    QWidget& showStartList() override {
        // The window is made at the first call and reused after that; if it has been deleted
        // meanwhile, the QPointer is null and a new one is made.
        if (!window_) {
            window_ = new StartListWindow(startList_);
            window_->setWindowTitle(QStringLiteral("Startliste – %1").arg(race_.name));
        }
        window_->show();
        window_->raise();
        window_->activateWindow();
        return *window_;
    }

    bool replaceStartList(std::vector<Participant> participants, QString* reason) override {
        QString told;
        // The model tells its reason only by signal, so a connection for the length of this call
        // catches it. If several messages come, the last one is kept.
        const auto connection = QObject::connect(&startList_, &StartListModel::message,
                                                 [&told](const QString& text) { told = text; });
        const bool replaced = startList_.replaceAll(std::move(participants));
        QObject::disconnect(connection);
        if (reason)
            *reason = told;
        // A message counts as failure even when replaceAll returns true.
        return replaced && told.isEmpty();
    }

    // Only asks: the entry is returned without being stored, and setStatus has to be called to
    // write it. The lookup passed in gives an empty text for a number not in the list.
    std::optional<StatusEntry> askStatus(QWidget* parent, const StatusEntry& proposed) override {
        StatusDialog dialog(
            proposed, race_.runCount,
            [this](int number) { return nameOf(number).value_or(QString()); }, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.entry();
    }

    void setStatus(const StatusEntry& status) override { file_->setStatus(status); }
    void clearStatus(int startNumber, int run) override { file_->clearStatus(startNumber, run); }

    void onStartListChanged(std::function<void()> changed) override {
        // Holds one listener: a later call replaces the earlier one, and an empty function turns
        // the notice off.
        changed_ = std::move(changed);
    }

    const std::vector<TimingEvent>& timingRecord() const override { return record_.events(); }
    QString record(const QString& line, std::optional<std::int64_t> tickMs,
                   const QDateTime& timeOfDay) override {
        return record_.add(line, tickMs, timeOfDay);
    }
    bool recordIsNew() const override { return file_->upgradedFromVersion1(); }

private:
    void changed() const {
        if (changed_)
            changed_();
    }

    // Members are built in the order declared here, whatever the constructor's list says. file_
    // has to stay first, because race_, startList_ and record_ are read from it and the last two
    // write to it until they are destroyed.
    std::unique_ptr<RaceFile> file_;
    Race race_;
    StartListModel startList_;
    QPointer<StartListWindow> window_;
    std::function<void()> changed_;
    TimingRecord record_;
};

} // namespace

QString RaceFileExtension() {
    return RaceFile::extension();
}

std::unique_ptr<RaceSession> OpenRaceSession(const QString& path) {
    return std::make_unique<RaceFileSession>(RaceFile::open(path));
}

std::unique_ptr<RaceSession> CreateRaceSession(const QString& path, const Race& race) {
    return std::make_unique<RaceFileSession>(RaceFile::create(path, race));
}

// Creates no file; cancelling gives no value, and an accepted race still has to be passed to
// CreateRaceSession with a path.
std::optional<Race> AskNewRace(QWidget* parent) {
    RaceDialog dialog(
        Race{.name = {}, .date = QDate::currentDate(), .place = {}, .organiser = {}, .runCount = 1},
        parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.race();
}
