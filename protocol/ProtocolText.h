#pragma once

#include "protocol/format/ProtocolSnapshot.h"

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
    using Snapshot = ProtocolSnapshot;

    explicit ProtocolText(QTextDocument& document);

    Snapshot snapshot() const { return pieces_; }

signals:
    // The document's text changed at position: `removed` gave way to `added`. Either
    // may be empty.
    void changed(qsizetype position, const QString& removed, const QString& added);
    // The document changed in a way its notice did not describe; the text was taken
    // afresh, and what changed is not known.
    void retaken();

private:
    void follow(int position, int charsRemoved, int charsAdded);
    void resynchronise();
    QString textAt(qsizetype position, qsizetype count) const;
    void remove(qsizetype position, qsizetype count);
    void insert(qsizetype position, const QString& text);
    qsizetype size() const;

    QTextDocument& document_;
    Snapshot pieces_;
};
