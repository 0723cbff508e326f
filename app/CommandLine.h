#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <optional>

// The program's command line. --help and --version are answered before the
// application object exists, so they work without a display and open no window.
// Everything else is left to QApplication, which takes Qt's own options (-platform,
// -style, -reverse, -geometry, …); what it leaves over is named in a warning and
// otherwise ignored, so no option of a Qt platform plugin ever stops the program.
class CommandLine {
public:
    explicit CommandLine(QString executableName);

    // The help or the version text when either was asked for (the program then ends
    // with success); nullopt to start the program. Qt's options are still in the list here, unknown
    // to this parser.
    std::optional<QString> answerBeforeStart(const QStringList& arguments);

    // After QApplication has taken its options: a warning naming what is left over,
    // empty when nothing is.
    QString warningAfterQt(const QStringList& remainingArguments);

    QString helpText() const;
    static QString versionText();

private:
    QString executableName_;
    QCommandLineParser parser_;
    QCommandLineOption helpOption_;
    QCommandLineOption versionOption_;
};
