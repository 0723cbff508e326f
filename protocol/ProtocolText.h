#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class QTextDocument;

// The raw text of the protocol pane's document, kept up to date from the document's
// own change notices in pieces of bounded size. A snapshot for the backup writer is
// then a copy of a few shared pieces, and the next change copies only the piece it
// touches: taking the whole text from a 50 000-line document would hold the GUI
// thread for many milliseconds at every split.
class ProtocolText final : public QObject {
    Q_OBJECT
public:
    // Pieces that share their characters with the text they were taken from.
    using Snapshot = std::vector<QString>;

    explicit ProtocolText(QTextDocument& document);

    Snapshot snapshot() const { return pieces_; }

    // The lines of a snapshot, split as the pane splits its text into lines.
    static QStringList linesOf(const Snapshot& snapshot);
    // The snapshot of a text of these lines, each ended by a line break.
    static Snapshot snapshotOf(const QStringList& lines);

private:
    void follow(int position, int charsRemoved, int charsAdded);
    void resynchronise();
    void remove(qsizetype position, qsizetype count);
    void insert(qsizetype position, const QString& text);
    qsizetype size() const;

    QTextDocument& document_;
    Snapshot pieces_;
};
