/*
 * Collects what quitting would cost as lines of text and derives the whole question from that
 * list, so wording, focus and the need to ask cannot disagree.
 */
#include "app/QuitQuestion.h"

#include <QStringList>

QuitQuestion QuitQuestionFor(std::optional<int> runningRunNumber, bool backupFailing,
                             bool protocolEmpty) {
    // With nothing in the pane there is nothing the backup could lose.
    const bool protocolAtStake = backupFailing && !protocolEmpty;
    QStringList atStake;
    if (runningRunNumber)
        atStake.append(QStringLiteral("Lauf Nr. %1 läuft noch.").arg(*runningRunNumber));
    if (protocolAtStake)
        atStake.append(QStringLiteral("Das Protokoll konnte nicht gesichert werden."));
    // Run 7 with an empty pane gives "Lauf Nr. 7 läuft noch." above "Beenden?".
    return QuitQuestion{
        .ask = !atStake.isEmpty() || !protocolEmpty,
        .text = (atStake + QStringList{QStringLiteral("Beenden?")}).join(QLatin1Char('\n')),
        .focusOnNo = !atStake.isEmpty(),
        .namesBackupFailure = protocolAtStake,
    };
}
