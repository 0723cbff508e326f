#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// Runs an independent reader of a file the program wrote (pdftotext, Python's csv
// module, ...) and gives what it printed; a missing or failing reader fails the test,
// since the test command installs it.
inline QString RunIndependentReader(const QString& program, const QStringList& arguments) {
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty()) {
        ADD_FAILURE() << program.toStdString()
                      << " is missing: bash scripts/install-deps.sh --tests installs it";
        return {};
    }
    QProcess process;
    process.start(executable, arguments);
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(5'000);
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}
