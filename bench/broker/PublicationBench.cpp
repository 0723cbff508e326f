// The GUI thread's cost of one protocol line: into the pane, and with publication on
// also handed to the broker's client while the broker is away (every line then goes
// to the queue on disk, one write each), against publication off.
#include "app/PaneRunProtocol.h"
#include "broker/BrokerPublication.h"
#include "live/LiveJson.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Nobody listens on port 1: the client finds the broker away at once, again and again.
const QString awayBroker = QStringLiteral("mqtt://127.0.0.1:1/bench");
const QString line = QStringLiteral("A  Split :    1:22,90   2.   0:41,67");
// The pane is emptied now and then, outside the measurement, so that every line
// meets a pane of a race's size.
constexpr int linesPerPane = 5'000;

void addLines(benchmark::State& state, bool publish) {
    QPlainTextEdit memo;
    ProtocolPane pane(memo);
    ProtocolBackup backup(pane, QString());
    ProtocolFeed feed(pane);
    PaneRunProtocol protocol(pane, backup, feed);
    QTemporaryDir outbox;
    std::unique_ptr<BrokerPublication> publication;
    if (publish) {
        publication = CreateBrokerPublication(BrokerPublicationSetup{
            .address = awayBroker,
            .caFile = {},
            .outboxFolder = outbox.path(),
            .lineMessage =
                [](qint64 seq, const QString& text) {
                    return ProtocolLineMessage(static_cast<LiveSequence>(seq), text);
                },
            .secrets = nullptr,
            .statusChanged = {}});
        QObject::connect(&feed, &ProtocolFeed::lineWritten,
                         [&publication](const QString& text) { publication->publishLine(text); });
    }
    int inPane = 0;
    for (auto _ : state) {
        protocol.AddProtocolLine(line);
        if (++inPane == linesPerPane) {
            state.PauseTiming();
            pane.setLines({});
            inPane = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ProtocolLinePublicationOff(benchmark::State& state) {
    addLines(state, false);
}
void BM_ProtocolLinePublicationOnBrokerAway(benchmark::State& state) {
    addLines(state, true);
}

BENCHMARK(BM_ProtocolLinePublicationOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProtocolLinePublicationOnBrokerAway)->Unit(benchmark::kMicrosecond);

} // namespace
