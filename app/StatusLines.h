#pragma once

#include "app/FileStatus.h"

#include <QObject>
#include <QString>

class QLabel;

// The lines below the protocol that the window keeps for its own files: in red, why the
// backup or the settings key could not be written, each on a line of its own and hidden
// while both are well; and where a protocol that New or Open replaced was kept. Never a
// message box: during a run it would catch the next click.
class StatusLines final : public QObject {
    Q_OBJECT
public:
    StatusLines(QLabel& LabelBackupStatus, QLabel& LabelProtocolKept, QObject* parent);

    void ShowBackupStatus(const QString& failure);
    void ShowSettingsStatus(const QString& failure);
    void ShowProtocolKept(const QString& path);

private:
    void showFileStatus();

    QLabel& LabelBackupStatus;
    QLabel& LabelProtocolKept;
    FileStatus fileStatus_;
};
