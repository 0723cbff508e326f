#pragma once

#include "broker/BoardFeed.h"
#include "broker/BoardResultsModel.h"
#include "broker/BrokerSubscription.h"
#include "display/ScoreboardModel.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QTableView;
class QTimer;
class ScoreboardWindow;
class TickCounter;
struct Platform;

// The results board: a second instance of the program on another PC, reading the
// race from the broker. It shows the results list, the protocol as it came and, on
// Ctrl+T, the audience display; it gives no command, keeps no backup and locks no
// file.
class ResultsBoard final : public QWidget {
    Q_OBJECT
public:
    using SubscriptionFactory =
        std::function<std::unique_ptr<BrokerSubscription>(const BrokerSubscriptionSetup& setup)>;

    // The subscription is made by `create` from the setup, which the board completes.
    ResultsBoard(const SubscriptionFactory& create, BrokerSubscriptionSetup setup,
                 const TickCounter& ticks, QWidget* parent = nullptr);
    ~ResultsBoard() override;

    const BoardFeed& feed() const { return feed_; }
    const BoardResultsModel& results() const { return results_; }
    QTableView& table() const { return *table_; }
    QPlainTextEdit& protocol() const { return *protocol_; }
    QLabel& status() const { return *status_; }
    const ScoreboardModel& scoreboardModel() const { return scoreboardModel_; }
    // Opens the audience display, or brings it to the front.
    void showScoreboard();
    ScoreboardWindow* scoreboard() const { return scoreboard_.get(); }

private:
    void lineArrived(const QByteArray& message);
    void snapshotArrived(const QByteArray& message);
    void showStatus();
    void tick();

    const TickCounter& ticks_;
    // Whether a line of the protocol is shown: the next one starts a line of its own.
    bool protocolShown_ = false;
    BoardFeed feed_;
    BoardResultsModel results_;
    ScoreboardModel scoreboardModel_;
    QLabel* const status_;
    QTableView* const table_;
    QPlainTextEdit* const protocol_;
    QTimer* const clock_;
    std::unique_ptr<ScoreboardWindow> scoreboard_;
    // Before the subscription: built last, ended first, it calls no one afterwards.
    std::unique_ptr<BrokerSubscription> subscription_;
};

// The program as a results board for the race at the broker's `address`: the CA file
// comes from the settings, the session the broker keeps is this PC's for that race.
// Returns the event loop's result.
int RunResultsBoard(const QString& address, const Platform& platform);
