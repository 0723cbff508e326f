/*
 * Loads the backup as lines and replaces it with new bytes, reporting problems in German. When
 * load() turns down a file for its size or because reading fails, it notes the reason in
 * keepAsideFirst_, and the next write() renames that file before putting the new one in its place.
 * load() therefore has to come before the first write(), or a file nobody has seen would be
 * replaced. A symbolic link sets no reason, as replace() is told to refuse links.
 */
#include "protocol/BackupFile.h"

#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "protocol/BackupFileLock.h"
#include "protocol/format/ProtocolFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace {

// Counts in steps of 1024 with one decimal: 4 * 1024 * 1024 bytes read "4,0 MB".
QString shownSize(qint64 bytes) {
    return QLocale(QLocale::German).formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QString shownNumber(qsizetype number) {
    return QLocale(QLocale::German).toString(number);
}

// Which of the pane's limits the lines pass; empty when none.
QString tooLargeForThePane(const QStringList& lines) {
    // The limits themselves still pass: 60,000 lines are taken, 60,001 give "60.001 Zeilen". A
    // file over both limits is reported by its line count alone.
    if (lines.size() > BackupFile::mostLines)
        return QStringLiteral("%1 Zeilen").arg(shownNumber(lines.size()));
    const auto longest =
        std::max_element(lines.cbegin(), lines.cend(),
                         [](const QString& a, const QString& b) { return a.size() < b.size(); });
    // An empty list has no longest line, so the iterator must be compared with the end before it
    // is used.
    if (longest != lines.cend() && longest->size() > BackupFile::longestLine)
        return QStringLiteral("eine Zeile mit %1 Zeichen").arg(shownNumber(longest->size()));
    return {};
}

} // namespace

const QString BackupFile::fileName = QStringLiteral("Kronalt-Sicherungsdatei.txt");

BackupFile::BackupFile(QString folder) : folder_(std::move(folder)), path_(folder_ + fileName) {}

BackupFile::Loaded BackupFile::load() {
    const QString shown = QDir::toNativeSeparators(path_);
    // Has to precede the test for existence, which follows links: a link to a missing target would
    // otherwise pass for a first start.
    if (AtomicFile::isSymbolicLink(path_)) {
        return {{},
                QStringLiteral("Die Sicherungsdatei %1 ist ein symbolischer Link; durch ihn wird "
                               "weder gelesen noch geschrieben. Das Protokoll bleibt im Fenster.")
                    .arg(shown)};
    }
    if (!QFileInfo::exists(path_))
        return {};
    try {
        // The size limit is applied while reading; lines can be counted and measured only after
        // that.
        QStringList lines = ProtocolFile::read(path_, largestBytes);
        if (const QString excess = tooLargeForThePane(lines); !excess.isEmpty())
            return keepAside(Aside::TooLarge, excess);
        return {std::move(lines), {}};
    } catch (const ProtocolFile::ETooLarge&) {
        return keepAside(Aside::TooLarge, shownSize(QFileInfo(path_).size()));
    } catch (const EFileError& error) {
        return keepAside(Aside::Unreadable, QString::fromLocal8Bit(error.what()));
    }
}

BackupFile::Loaded BackupFile::keepAside(Aside why, const QString& reason) {
    // Stays set until a write has renamed the file.
    keepAsideFirst_ = why;
    // The time of the rename is not known yet, so an invalid date puts "<Zeit>" into the name
    // shown.
    const QString kept = QStringLiteral("Sie bleibt erhalten und wird vor dem nächsten Schreiben "
                                        "umbenannt (%1).")
                             .arg(QFileInfo(keptAsidePath(why, QDateTime())).fileName());
    if (why == Aside::Unreadable)
        return {{},
                QStringLiteral("Die Sicherungsdatei kann nicht gelesen werden (%1). ").arg(reason) +
                    kept};
    return {{},
            QStringLiteral("Die Sicherungsdatei ist zu groß für das Protokollfenster (%1; "
                           "höchstens %2, %3 Zeilen und %4 Zeichen je Zeile) und wird nicht "
                           "geladen. ")
                    .arg(reason, shownSize(largestBytes), shownNumber(mostLines),
                         shownNumber(longestLine)) +
                kept + QStringLiteral(" „Protokoll öffnen“ zeigt sie.")};
}

QString BackupFile::keptAsidePath(Aside why, const QDateTime& now) const {
    const QString word =
        why == Aside::TooLarge ? QStringLiteral("-zu-gross-") : QStringLiteral("-unlesbar-");
    const QString time = now.isValid() ? now.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss"))
                                       : QStringLiteral("<Zeit>");
    return folder_ + QFileInfo(fileName).completeBaseName() + word + time + QStringLiteral(".txt");
}

void BackupFile::write(const QByteArray& bytes, const QDateTime& now) {
    // Also succeeds when the folder exists. It comes before the lock, whose file lies in the same
    // folder.
    if (!QDir().mkpath(folder_))
        throw EFileError((QDir::toNativeSeparators(folder_) +
                          QStringLiteral(": Ordner kann nicht angelegt werden"))
                             .toLocal8Bit()
                             .toStdString());
    // Taken before the rename and the replacement, so that a throw here leaves the backup
    // untouched. Without writeUnder() there is no lock to take.
    if (BackupFileLock* const lock = lock_)
        lock->holdBesideBackup();
    if (const Aside why = keepAsideFirst_; why != Aside::None) {
        const QString aside = keptAsidePath(why, now);
        // QDir::rename does not overwrite, so a name already taken makes it fail and the write
        // ends here. A failure is ignored only when the old file has gone, as nothing is left to
        // keep.
        if (!QDir().rename(path_, aside) && QFileInfo::exists(path_))
            throw EFileError((QDir::toNativeSeparators(path_) +
                              QStringLiteral(": Sicherungsdatei kann nicht nach %1 "
                                             "umbenannt werden")
                                  .arg(QDir::toNativeSeparators(aside)))
                                 .toLocal8Bit()
                                 .toStdString());
        // Cleared only after the rename: when that throws, the next write tries it again.
        keepAsideFirst_ = Aside::None;
    }
    AtomicFile::replace(path_, bytes, AtomicFile::Links::Refuse);
}

int BackupFile::removeLeftovers() const {
    return AtomicFile::removeLeftovers(path_);
}
