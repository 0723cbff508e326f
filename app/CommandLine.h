#pragma once

#include <QCommandLineParser>
#include <QString>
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

    // "--import STARTLIST RACEFILE": a start list to read into a race file without a
    // window; asked before the application object exists, like the help.
    struct Import {
        QString startList;
        QString raceFile;
    };
    std::optional<Import> importBeforeStart(const QStringList& arguments);

    // "--results RACEFILE [--format csv|json]": the race's results to print without a
    // window; asked before the application object exists, like the help.
    struct Results {
        QString raceFile;
        QString format; // "csv" unless given
    };
    std::optional<Results> resultsBeforeStart(const QStringList& arguments);

    // The race file to open (the one word left when Qt has taken its options); empty
    // for none. Call after warningAfterQt.
    QString raceFile() const { return raceFile_; }

    // After QApplication has taken its options: a warning naming what is left over,
    // empty when nothing is. One word left over is the race file to open.
    QString warningAfterQt(const QStringList& remainingArguments);

    // The broker's address after --board, once the arguments are parsed: the program
    // is then a results board; nullopt otherwise.
    std::optional<QString> boardAddress() const;

    QString helpText() const;
    static QString versionText();

private:
    QString executableName_;
    QCommandLineParser parser_;
    QCommandLineOption helpOption_;
    QCommandLineOption versionOption_;
    QCommandLineOption importOption_;
    QCommandLineOption resultsOption_;
    QCommandLineOption formatOption_;
    QString raceFile_;
    QCommandLineOption boardOption_;
};
