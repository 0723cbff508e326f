#pragma once

#include "platform/LatestOnWorker.h"
#include "protocol/format/ParsedProtocol.h"

#include <QObject>
#include <QString>
#include <functional>

class ProtocolPane;

// What every reader of the protocol is told, and the only listener to the pane's text:
// each line the program writes, as it is written, and once per burst of changes (a run
// command's lines, a loaded file, the operator's typing) the protocol read once on a
// worker, shared by all. The protocol is read only while some reader takes the
// readings; a reader that connects gets the newest one at the event loop's next pass.
class ProtocolFeed final : public QObject {
    Q_OBJECT
public:
    explicit ProtocolFeed(ProtocolPane& pane, QObject* parent = nullptr);
    ~ProtocolFeed() override;

    // Where each line the program writes is kept before the pane takes it (the open
    // race's record); it must not throw. One at a time: a new one replaces the last.
    using LineRecorder = std::function<void(const QString& line)>;
    void setRecorder(LineRecorder recorder) { recorder_ = std::move(recorder); }
    // The program is about to put this line into the pane.
    void recordBeforeWriting(const QString& line) const;
    // The program put this line into the pane.
    void tellLineWritten(const QString& line);
    // The newest reading delivered; an empty one before the first.
    ParsedProtocolPtr latest() const { return latest_; }
    // Whether the newest reading holds the pane as it stands, every line written so far
    // included; false while a newer reading is to come.
    bool isCurrent() const { return reading_.isCurrent(); }
    // Reads a burst that waits, waits for the reading under way and delivers it, until
    // the reading of the pane as it stands is delivered; for tests and benchmarks, which
    // must not wait on the event loop. Nothing while no reader takes the readings.
    void waitUntilParsed();

signals:
    void lineWritten(const QString& line);
    void parsed(const ParsedProtocolPtr& protocol);

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    const ProtocolPane& pane_;
    ParsedProtocolPtr latest_ = EmptyParsedProtocol();
    LatestOnWorker<ParsedProtocolPtr> reading_;
    // The connections to parsed.
    int readers_ = 0;
    LineRecorder recorder_;
};
