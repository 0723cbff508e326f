/*
 * Follows a race through a broker subscription. Its callbacks only post to the widget's thread;
 * there BoardFeed decides whether a message is taken, and what it accepts goes to the protocol
 * text, the results table and the scoreboard model. Between snapshots a timer works out the
 * running time from the last snapshot's clock and the local tick counter. The scoreboard model is
 * fed whether or not its window has been opened.
 */
#include "app/ResultsBoard.h"

#include "broker/BrokerModule.h"
#include "display/ScoreboardWindow.h"
#include "platform/ApplicationLocation.h"
#include "platform/Platform.h"
#include "platform/TickCounter.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "timing/DisplayLayout.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSysInfo>
#include <QTableView>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The running time on the audience display, as often as the main display's clock.
constexpr int clockIntervalMs = 10;

std::optional<BoardEntrant> boardEntrant(const std::optional<LiveEntrant>& entrant) {
    if (!entrant)
        return std::nullopt;
    return BoardEntrant{.number = entrant->number, .name = entrant->name};
}

} // namespace

ResultsBoard::ResultsBoard(const SubscriptionFactory& create, BrokerSubscriptionSetup setup,
                           const TickCounter& ticks, QWidget* parent)
    : QWidget(parent), ticks_(ticks), status_(new QLabel(this)), table_(new QTableView(this)),
      protocol_(new QPlainTextEdit(this)), clock_(new QTimer(this)) {
    setWindowTitle(QStringLiteral("Kronalt – Ergebnistafel"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    status_->setAutoFillBackground(true);
    table_->setModel(&results_);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    protocol_->setReadOnly(true);
    protocol_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Bounds the memory of a board left running: beyond 100000 lines Qt drops the oldest ones from
    // the top.
    protocol_->setMaximumBlockCount(100000);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(table_, 3);
    layout->addWidget(protocol_, 1);
    resize(800, 600);

    auto* showBoard = new QAction(QStringLiteral("Anzeigetafel"), this);
    showBoard->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(showBoard, &QAction::triggered, this, &ResultsBoard::showScoreboard);
    // No menu holds this action, and Qt fires a shortcut only for an action that belongs to a
    // widget.
    addAction(showBoard);

    // The colours come from default-constructed Settings, not from the stored ones that
    // RunResultsBoard loads.
    scoreboardModel_.setColors(DisplayColorsOf(Settings{}));
    clock_->setInterval(clockIntervalMs);
    clock_->setTimerType(Qt::PreciseTimer);
    connect(clock_, &QTimer::timeout, this, &ResultsBoard::tick);
    // Told on the client's thread: taken on this one.
    setup.statusChanged = [this] {
        // The call is bound to this object, so Qt discards one still waiting when the board is
        // destroyed.
        QMetaObject::invokeMethod(this, &ResultsBoard::showStatus, Qt::QueuedConnection);
    };
    // The inner lambda holds its own QByteArray, since the reference may no longer be valid when
    // the queued call runs.
    setup.lineArrived = [this](const QByteArray& message) {
        QMetaObject::invokeMethod(
            this, [this, message] { lineArrived(message); }, Qt::QueuedConnection);
    };
    setup.snapshotArrived = [this](const QByteArray& message) {
        QMetaObject::invokeMethod(
            this, [this, message] { snapshotArrived(message); }, Qt::QueuedConnection);
    };
    // Made after the callbacks are set, because the setup is handed over here. A change told while
    // `create` works is queued, so it does not run showStatus before subscription_ is assigned.
    // The direct call below fills the label without waiting for a first change.
    subscription_ = create(setup);
    showStatus();
}

ResultsBoard::~ResultsBoard() {
    subscription_.reset();
    // The listener holds a bare pointer to the scoreboard window, which is destroyed before the
    // model because it is declared after it.
    scoreboardModel_.setListener({});
}

// The window is made at the first call and kept, so a second Ctrl+T shows the same one again and
// the listener is set just once.
void ResultsBoard::showScoreboard() {
    if (!scoreboard_) {
        scoreboard_ = std::make_unique<ScoreboardWindow>(scoreboardModel_);
        scoreboardModel_.setListener([window = scoreboard_.get()](ScoreboardModel::Change change) {
            window->modelChanged(change);
        });
    }
    scoreboard_->showOn(nullptr);
}

// appendPlainText would write a second line into an empty first one, so a protocol that
// the board joins at an empty line would lose that line.
void ResultsBoard::lineArrived(const QByteArray& message) {
    if (!feed_.takeLine(message))
        return;
    QTextCursor end(protocol_->document());
    end.movePosition(QTextCursor::End);
    // The flag, not the document, tells whether a line came before: after a first line "" the
    // document still looks empty, yet "A" must start a new block, giving two lines.
    if (protocolShown_)
        end.insertBlock();
    end.insertText(feed_.lines().constLast());
    protocolShown_ = true;
    // Moving the caret to the end scrolls the view to the newest line.
    protocol_->moveCursor(QTextCursor::End);
}

void ResultsBoard::snapshotArrived(const QByteArray& message) {
    // The tick of arrival goes in with the message, and tick() later asks for the run time with a
    // reading of the same counter, so both belong to one time base.
    if (!feed_.takeSnapshot(message, ticks_.now()))
        return;
    const LiveSnapshot& snapshot = feed_.snapshot();
    results_.setSnapshot(snapshot);
    scoreboardModel_.setResolution(snapshot.clock.fractionDigits);
    scoreboardModel_.setOnCourse(boardEntrant(snapshot.onCourse));
    // The front entry counts as the last finisher; an empty list clears the one an earlier
    // snapshot had set.
    if (snapshot.lastFinishers.empty()) {
        scoreboardModel_.setLastFinisher(std::nullopt);
    } else {
        const LiveFinisher& last = snapshot.lastFinishers.front();
        scoreboardModel_.setLastFinisher(BoardFinisher{.entrant = *boardEntrant(last.entrant),
                                                       .time = last.time,
                                                       .rank = last.rank,
                                                       .categoryRank = {}});
    }
    // Shown once whatever the state: with the timer stopped, nothing else would bring the
    // snapshot's time to the display. Restarting a running timer begins its 10 ms anew, which
    // costs nothing right after this call.
    tick();
    if (snapshot.clock.state == LiveRunState::Running)
        clock_->start();
    else
        clock_->stop();
}

// Each time is computed afresh from the snapshot rather than added up, so late or skipped timer
// events leave no lasting error.
void ResultsBoard::tick() {
    scoreboardModel_.showTime(feed_.snapshot().clock.runTimeAt(ticks_.now()));
}

void ResultsBoard::showStatus() {
    status_->setText(subscription_->statusText());
    // Starts from the board's own palette each time, so the red disappears as soon as the broker
    // is reached again.
    QPalette palette = this->palette();
    if (!subscription_->reached()) {
        palette.setColor(QPalette::Window, Qt::red);
        palette.setColor(QPalette::WindowText, Qt::white);
    }
    status_->setPalette(palette);
}

int RunResultsBoard(const QString& address, const Platform& platform) {
    Settings settings;
    LoadSettings(platform.registry, SettingsKeyPath(platform.location.baseName()), settings);
    // The session id is built from host name and address alone, so a restart for the same race
    // comes back under the same id. The three callbacks stay empty here because the board's
    // constructor fills them.
    ResultsBoard board(
        [&modules = platform.modules](const BrokerSubscriptionSetup& setup) {
            return BrokerModule::LoadSubscription(modules, setup);
        },
        BrokerSubscriptionSetup{
            .address = address,
            .caFile = settings.MqttCaFile,
            .sessionId = QStringLiteral("kronalt-tafel-%1-%2")
                             .arg(QSysInfo::machineHostName(), QString::number(qHash(address))),
            .secrets = nullptr,
            .statusChanged = {},
            .lineArrived = {},
            .snapshotArrived = {}},
        platform.tickCounter);
    board.show();
    return QApplication::exec();
}
