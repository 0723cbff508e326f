#pragma once

#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// Runs an independent reader of a file the program wrote (pdftotext, Python's csv
// module, ...) and gives what it printed; a missing or failing reader fails the test,
// since the test command installs it. The reader runs in the C locale, so that what it
// prints ("symbolic link", a number) is the same in every session; the file it reads
// is what the program wrote in the session's locale.
inline QString RunIndependentReader(const QString& program, const QStringList& arguments) {
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty()) {
        ADD_FAILURE() << program.toStdString()
                      << " is missing: bash scripts/install-deps.sh --tests installs it";
        return {};
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LANGUAGE"), QString());
    process.setProcessEnvironment(environment);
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

// A key's values as Python reads the key file (tests/support/read_key_file.py): a
// REG_DWORD as a decimal number, an eight-byte REG_BINARY as a double ("46372.25").
inline QMap<QString, QString> KeyFileValues(const QString& file, const QString& keyName) {
    QMap<QString, QString> values;
    const QString printed =
        RunIndependentReader(QStringLiteral(KRONALT_SYSTEM_PYTHON),
                             {QStringLiteral(KRONALT_KEY_FILE_READER), file, keyName});
    for (const QString& line : printed.split(u'\n', Qt::SkipEmptyParts))
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    return values;
}

// What coreutils' stat says of a path: "%a %F", e.g. "644 regular file", "0 regular
// file", "777 symbolic link".
inline QString StatOf(const QString& path) {
    return RunIndependentReader(QStringLiteral("stat"),
                                {QStringLiteral("-c"), QStringLiteral("%a %F"), path})
        .trimmed();
}

// The SHA-256 of a file as coreutils' sha256sum computes it.
inline QString Sha256Of(const QString& path) {
    return RunIndependentReader(QStringLiteral("sha256sum"), {path}).section(u' ', 0, 0);
}
