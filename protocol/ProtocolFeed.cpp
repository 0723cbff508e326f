#include "protocol/ProtocolFeed.h"

#include "protocol/ProtocolPane.h"

#include <QMetaMethod>

ProtocolFeed::ProtocolFeed(ProtocolPane& pane, QObject* parent)
    : QObject(parent), pane_(pane),
      reading_(
          [this]() -> LatestOnWorker<ParsedProtocolPtr>::Job {
              return [snapshot = pane_.snapshot()] { return ParseProtocol(snapshot); };
          },
          [this](ParsedProtocolPtr protocol) {
              latest_ = std::move(protocol);
              emit parsed(latest_);
          }) {
    connect(&pane, &ProtocolPane::textChanged, this, [this] { reading_.changed(); });
}

ProtocolFeed::~ProtocolFeed() = default;

void ProtocolFeed::recordBeforeWriting(const QString& line) const {
    if (recorder_)
        recorder_(line);
}

void ProtocolFeed::tellLineWritten(const QString& line) {
    emit lineWritten(line);
}

void ProtocolFeed::waitUntilParsed() {
    reading_.waitUntilCurrent();
}

// Nobody reads the protocol while no window shows what it says: a long day's protocol
// is then not read at every split. Qt tells a disconnection while it holds its lock on
// the connections, so the readers are counted here rather than asked for there.
void ProtocolFeed::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&ProtocolFeed::parsed))
        reading_.setActive(++readers_ > 0);
}

void ProtocolFeed::disconnectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&ProtocolFeed::parsed))
        reading_.setActive(--readers_ > 0);
    else if (!signal.isValid()) // every connection at once
        reading_.setActive((readers_ = 0) > 0);
}
