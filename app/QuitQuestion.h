#pragma once

#include <QString>
#include <optional>

// The question before the program ends: whether to ask, what it says and which answer
// Enter gives. What would be lost comes first, so that nobody ends a run or an unsaved
// protocol by a reflex on Enter.
struct QuitQuestion {
    // False when nothing would be lost: the window closes without a question.
    bool ask = false;
    QString text;
    // Something is at stake: "Nein" has the focus.
    bool focusOnNo = false;
    // The question says that the protocol could not be saved: whoever answers "Ja"
    // has accepted that.
    bool namesBackupFailure = false;
};

// runningRunNumber: the number of the run that is going, if one is; backupFailing:
// the backup file could not be written (the red status line); protocolEmpty: the
// protocol pane holds nothing.
QuitQuestion QuitQuestionFor(std::optional<int> runningRunNumber, bool backupFailing,
                             bool protocolEmpty);
