/*
 * Checks a results model at the end of a chain: a pane holds protocol lines, a feed reads them,
 * and the model ranks the reading. A test adds runs, has the feed finish its reading, then waits
 * for the model before it looks at the cells. Rankings are counted through the model's `ranked`
 * signal, which tells one ranking of several changes from several rankings, and a mere
 * rearrangement from a new one.
 */
#include "results/ResultsListModel.h"

#include "protocol/ProtocolFeed.h"
#include "protocol/ProtocolPane.h"

#include <QCoreApplication>
#include <QFont>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// A protocol pane the test extends, read by the feed the model follows; counts how often
// the model ranks a reading on its worker.
class FollowedProtocol : public ::testing::Test {
protected:
    FollowedProtocol() {
        QObject::connect(&feed, &ProtocolFeed::parsed, &model, &ResultsListModel::protocolParsed);
        QObject::connect(&model, &ResultsListModel::ranked, [this] { ++reads; });
    }

    // An empty `stop` leaves out the stop line, so the run has started but not finished. Otherwise
    // the time is padded on the left to 12 characters: 59,99 gets seven blanks.
    void addRun(int number, const QString& stop) {
        pane.AddProtocolLine(QStringLiteral("     Nr. : %1 Läufer %1").arg(number));
        pane.AddProtocolLine(QStringLiteral("H  Start : 00:00.00,00  10:00.00"));
        if (!stop.isEmpty())
            pane.AddProtocolLine(QStringLiteral("H  Stopp :%1").arg(stop, 12));
        pane.AddProtocolLine(QString());
    }
    // The feed's reading of what the pane holds now, handed to the model.
    void parsed() { feed.waitUntilParsed(); }

    QStringList column(int column) const {
        QStringList cells;
        for (int row = 0; row < model.rowCount(); ++row)
            cells << model.index(row, column).data().toString();
        return cells;
    }

    // The order of these members matters: the pane is built on the memo and the feed on the pane,
    // and the model, declared last, is destroyed first.
    QPlainTextEdit memo;
    ProtocolPane pane{memo};
    ProtocolFeed feed{pane};
    int reads = 0;
    ResultsListModel model{[](const ProtocolTime& shown) {
        return QStringLiteral("%1/%2").arg(shown.milliseconds).arg(shown.fractionDigits);
    }};
};

TEST_F(FollowedProtocol, RanksOncePerBurstOfChangesAndOnlyWhileFollowed) {
    addRun(7, "1.05,43");
    addRun(2, "59,99");
    parsed();
    // Delivers queued events first, so that a ranking begun while nobody follows could still show
    // up in the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(reads, 0) << "nobody looks at the list";
    EXPECT_EQ(model.rowCount(), 0);

    model.setFollowing(true);
    model.waitUntilRead(); // begins nothing itself
    EXPECT_EQ(reads, 1) << "a list shown is ranked at once";
    EXPECT_EQ(column(ResultsTable::numberColumn), QStringList({"2", "7"}));

    addRun(5, "1.05,43");
    addRun(9, "");
    // 59,991 yields no time, so run 1 is listed with run 9 below the timed runs.
    addRun(1, "59,991");
    EXPECT_EQ(reads, 1) << "the run commands' lines are ranked together, later";
    parsed();
    model.waitUntilRead();
    EXPECT_EQ(reads, 2);
    // Runs 5 and 7 both took 65430 ms and share rank 2. Within a tie, and among the runs without a
    // time, the lower number comes first, although 7 was added before 5 and 9 before 1.
    EXPECT_EQ(column(ResultsTable::rankColumn), QStringList({"1.", "2.", "2.", "", ""}));
    EXPECT_EQ(column(ResultsTable::numberColumn), QStringList({"2", "5", "7", "1", "9"}));
    EXPECT_EQ(column(ResultsTable::timeColumn),
              QStringList({"59990/2", "65430/2", "65430/2", "", ""}))
        << "a damaged stop line leaves its run without a time";

    model.setFollowing(false);
    addRun(3, "10,00");
    parsed();
    QCoreApplication::processEvents();
    EXPECT_EQ(reads, 2);
    // Following again has to catch up on the reading made in between: five runs plus run 3 give
    // six rows.
    model.setFollowing(true);
    model.waitUntilRead();
    EXPECT_EQ(model.rowCount(), 6);
}

TEST_F(FollowedProtocol, AReadingDuringARankingIsRankedWhenItEnds) {
    addRun(7, "1.05,43");
    parsed();
    model.setFollowing(true);
    addRun(2, "59,99");
    // The model gets this second reading before anything has waited for the first ranking, so the
    // single wait below must cover both.
    parsed();
    model.waitUntilRead();
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(column(ResultsTable::numberColumn), QStringList({"2", "7"}));
}

TEST_F(FollowedProtocol, OrderAndSplitLimitRankAgainWithoutANewReading) {
    addRun(7, "1.05,43");
    addRun(9, "");
    addRun(5, "1.05,47");
    addRun(2, "59,99");
    parsed();
    model.setFollowing(true);
    model.waitUntilRead();
    std::vector<ResultsOrder> announced;
    QObject::connect(&model, &ResultsListModel::orderChanged,
                     [&announced](ResultsOrder order) { announced.push_back(order); });

    // No wait follows: the cells must be in the new order as soon as the call returns.
    model.setOrder(ResultsOrder::ByNumber);
    EXPECT_EQ(column(ResultsTable::numberColumn), QStringList({"2", "5", "7", "9"}));
    EXPECT_EQ(column(ResultsTable::rankColumn), QStringList({"1.", "3.", "2.", ""}));

    model.setOrder(ResultsOrder::ByTime);
    // With a limit of 1 even run 9, which has only a start line, gets the note.
    model.setSplitLimit(1);
    EXPECT_EQ(column(ResultsTable::rankColumn), QStringList({"1.", "2.", "3.", ""}));
    EXPECT_EQ(column(ResultsTable::timeColumn), QStringList({"59990/2", "65430/2", "65470/2", ""}));
    EXPECT_EQ(model.index(0, model.columnCount() - 1).data().toString(),
              QStringLiteral("Split-Limit"));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(announced, (std::vector{ResultsOrder::ByNumber, ResultsOrder::ByTime}));

    const int last = model.rowCount() - 1;
    EXPECT_FALSE(model.isFinished(last));
    EXPECT_TRUE(model.index(last, 0).data(Qt::FontRole).value<QFont>().italic());
    // A finished run supplies no font at all, which leaves the view its own.
    EXPECT_FALSE(model.index(0, 0).data(Qt::FontRole).isValid());
    EXPECT_EQ(model.index(last, model.columnCount() - 1).data().toString(),
              QStringLiteral("ohne Stopp, Split-Limit"));
}

} // namespace
