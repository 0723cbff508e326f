/*
 * Turns each snapshot into a job for the background thread, which passes it to write_.
 */
#include "protocol/BackupWriter.h"

BackupWriter::BackupWriter(Write write, QObject* parent, std::chrono::milliseconds retryPause)
    : BackgroundWriter(QStringLiteral("Sicherungsdatei nicht geschrieben, das Protokoll bleibt "
                                      "im Fenster und wird wieder geschrieben: "),
                       parent, retryPause),
      write_(std::move(write)) {}

BackupWriter::~BackupWriter() {
    // The thread calls write_, which ends with this object.
    finish();
}

void BackupWriter::submit(ProtocolSnapshot snapshot) {
    // The job owns its snapshot but reaches write_ through this object, so it must not outlive it.
    BackgroundWriter::submit([this, snapshot = std::move(snapshot)] { write_(snapshot); });
}
