#pragma once

#include <QString>
#include <QStringList>

// The red line below the protocol: what went wrong with the two files the program
// keeps for itself, the backup and the settings key. Each keeps a line of its own, so
// that one failure never hides the other; empty when both are well.
class FileStatus {
public:
    void setBackupFailure(const QString& failure) { backup_ = failure; }
    void setSettingsFailure(const QString& failure) { settings_ = failure; }

    QString text() const {
        QStringList lines;
        for (const QString& failure : {backup_, settings_}) {
            if (!failure.isEmpty())
                lines.append(failure);
        }
        return lines.join(u'\n');
    }

private:
    QString backup_;
    QString settings_;
};
