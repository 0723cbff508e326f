#include "protocol/BackupFile.h"

#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "protocol/format/ProtocolFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

const QString BackupFile::fileName = QStringLiteral("Kronalt-Sicherungsdatei.txt");

BackupFile::BackupFile(QString folder) : folder_(std::move(folder)), path_(folder_ + fileName) {}

BackupFile::Loaded BackupFile::load() {
    const QString shown = QDir::toNativeSeparators(path_);
    if (AtomicFile::isSymbolicLink(path_)) {
        return {{},
                QStringLiteral("Die Sicherungsdatei %1 ist ein symbolischer Link; durch ihn wird "
                               "weder gelesen noch geschrieben. Das Protokoll bleibt im Fenster.")
                    .arg(shown)};
    }
    if (!QFileInfo::exists(path_))
        return {};
    try {
        return {ProtocolFile::read(path_), {}};
    } catch (const EFileError& error) {
        keepAsideFirst_ = true;
        return {{},
                QStringLiteral("Die Sicherungsdatei kann nicht gelesen werden (%1). Sie bleibt "
                               "erhalten und wird vor dem nächsten Schreiben umbenannt.")
                    .arg(QString::fromLocal8Bit(error.what()))};
    }
}

QString BackupFile::keptAsidePath(const QDateTime& now) const {
    return folder_ + QFileInfo(fileName).completeBaseName() + QStringLiteral("-unlesbar-") +
           now.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss")) + QStringLiteral(".txt");
}

void BackupFile::write(const QByteArray& bytes, const QDateTime& now) {
    if (!QDir().mkpath(folder_))
        throw EFileError((QDir::toNativeSeparators(folder_) +
                          QStringLiteral(": Ordner kann nicht angelegt werden"))
                             .toLocal8Bit()
                             .toStdString());
    if (keepAsideFirst_) {
        const QString aside = keptAsidePath(now);
        if (!QDir().rename(path_, aside) && QFileInfo::exists(path_))
            throw EFileError((QDir::toNativeSeparators(path_) +
                              QStringLiteral(": unlesbare Sicherungsdatei kann nicht nach %1 "
                                             "umbenannt werden")
                                  .arg(QDir::toNativeSeparators(aside)))
                                 .toLocal8Bit()
                                 .toStdString());
        keepAsideFirst_ = false;
    }
    AtomicFile::replace(path_, bytes, AtomicFile::Links::Refuse);
}
