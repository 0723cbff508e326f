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

void ProtocolFeed::tellLineWritten(const QString& line) {
    emit lineWritten(line);
}

void ProtocolFeed::waitUntilParsed() {
    reading_.waitUntilCurrent();
}

// Nobody reads the protocol while no window shows what it says: a long day's protocol
// is then not read at every split.
void ProtocolFeed::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&ProtocolFeed::parsed))
        followReaders();
}

void ProtocolFeed::disconnectNotify(const QMetaMethod& signal) {
    if (!signal.isValid() || signal == QMetaMethod::fromSignal(&ProtocolFeed::parsed))
        followReaders();
}

void ProtocolFeed::followReaders() {
    reading_.setActive(isSignalConnected(QMetaMethod::fromSignal(&ProtocolFeed::parsed)));
}
