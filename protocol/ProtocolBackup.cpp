#include "protocol/ProtocolBackup.h"

#include "platform/Errors.h"
#include "platform/NumberedFile.h"
#include "protocol/ProtocolPane.h"
#include "protocol/format/ProtocolFile.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// After loading, the view shows this many lines at the end of the protocol.
constexpr int linesInViewAfterLoad = 18;

} // namespace

ProtocolBackup::ProtocolBackup(ProtocolPane& pane, QString backupFolder)
    : pane_(pane), file_(std::move(backupFolder)),
      writer_(std::make_unique<BackupWriter>([this](const ProtocolSnapshot& snapshot) {
          // Encoding and splitting happen here, on the writer's thread.
          file_.write(ProtocolFile::encode(LinesOfSnapshot(snapshot)),
                      QDateTime::currentDateTime());
      })) {}

ProtocolBackup::~ProtocolBackup() {
    // The writer's thread uses file_, so it ends first.
    writer_->finish();
}

void ProtocolBackup::LoadBackupProtocol() {
    const BackupFile::Loaded loaded = file_.load();
    if (!loaded.problem.isEmpty()) {
        writer_->reportProblem(loaded.problem);
        return;
    }
    if (loaded.lines.isEmpty())
        return; // the first start has no backup yet; nothing to tell the operator
    pane_.setLinesShowingEnd(loaded.lines, linesInViewAfterLoad);
}

void ProtocolBackup::SaveBackupProtocol() {
    writer_->submit(pane_.snapshot());
}

void ProtocolBackup::FinishBackup() {
    SaveBackupProtocol();
    const QString failure = writer_->finish();
    if (!failure.isEmpty())
        throw EFileError(failure.toLocal8Bit().toStdString());
}

void ProtocolBackup::WaitForBackup() {
    writer_->waitUntilIdle();
}

QString ProtocolBackup::KeepAside(const QStringList& lines, const QDateTime& now) const {
    const QFileInfo backup(file_.path());
    const QString stem = backup.completeBaseName() + QStringLiteral("-ersetzt-") +
                         now.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss"));
    return NumberedFile::create(
        backup.path(),
        [&stem](int number) {
            return stem + (number == 1 ? QString() : QStringLiteral("-%1").arg(number)) +
                   QStringLiteral(".txt");
        },
        ProtocolFile::encode(lines));
}

QString ProtocolBackup::BackupFilePath() const {
    return file_.path();
}
