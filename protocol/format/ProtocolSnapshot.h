#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The protocol's text as it stood at one moment, in pieces that share their
// characters with the pane's text: cheap to take on the GUI thread, and read into
// lines on another thread (the backup writer, the results list). Lines are ended by
// the document's paragraph separators.
using ProtocolSnapshot = std::vector<QString>;

// The lines of a snapshot, split as the pane splits its text into lines.
QStringList LinesOfSnapshot(const ProtocolSnapshot& snapshot);
// The snapshot of a text of these lines, each ended by a line break.
ProtocolSnapshot SnapshotOfLines(const QStringList& lines);
