/*
 * Puts file messages into two labels that belong to someone else. Backup and settings failures are
 * both kept in fileStatus_, which makes one text of them, so news about one does not wipe out the
 * other.
 */
#include "app/StatusLines.h"

#include <QDir>
#include <QLabel>

StatusLines::StatusLines(QLabel& backupStatus, QLabel& protocolKept, QObject* parent)
    : QObject(parent), LabelBackupStatus(backupStatus), LabelProtocolKept(protocolKept) {}

void StatusLines::ShowBackupStatus(const QString& failure) {
    fileStatus_.setBackupFailure(failure);
    showFileStatus();
}

void StatusLines::ShowSettingsStatus(const QString& failure) {
    fileStatus_.setSettingsFailure(failure);
    showFileStatus();
}

void StatusLines::showFileStatus() {
    const QString text = fileStatus_.text();
    LabelBackupStatus.setText(text);
    LabelBackupStatus.setVisible(!text.isEmpty());
}

// One line, no question: the operator can copy the file's name from it.
void StatusLines::ShowProtocolKept(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    LabelProtocolKept.setText(QStringLiteral("Bisheriges Protokoll aufbewahrt: ") + shown);
    LabelProtocolKept.setToolTip(shown);
    // Nothing in this class hides the line again; a later call replaces the path.
    LabelProtocolKept.setVisible(true);
}
