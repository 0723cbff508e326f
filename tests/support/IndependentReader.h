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

// The lines of what a reader printed, each ended by a line break.
inline QStringList PrintedLines(const QString& printed) {
    QStringList lines = printed.split(u'\n');
    lines.removeLast();
    return lines;
}

// A protocol file's lines (the backup's too) as Python reads them: Windows-1252, CR LF
// after every line; a file that is not so fails the test.
inline QStringList ProtocolFileLines(const QString& file) {
    return PrintedLines(RunIndependentReader(
        QStringLiteral(KRONALT_SYSTEM_PYTHON),
        {QStringLiteral("-c"),
         QStringLiteral("import sys\n"
                        "text = open(sys.argv[1], encoding='cp1252', newline='').read()\n"
                        "lines = text.split('\\r\\n')\n"
                        "if lines.pop() != '' or any('\\n' in l or '\\r' in l for l in lines):\n"
                        "    sys.exit('not one line per CR LF')\n"
                        "sys.stdout.buffer.write(''.join(l + '\\n' for l in lines).encode())\n"),
         file}));
}

// The race file's timing record as sqlite3 reads it: each event's line, in its order.
inline QStringList RaceRecordLines(const QString& raceFile) {
    return PrintedLines(RunIndependentReader(
        QStringLiteral("sqlite3"),
        {QStringLiteral("-readonly"), raceFile,
         QStringLiteral("SELECT line FROM timing_event ORDER BY sequence")}));
}
