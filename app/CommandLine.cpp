/*
 * Declares the options once and answers each question by parsing the list it is given, so every
 * parse replaces what the one before it found. The questions before the start use parse(), which
 * neither prints nor exits on an unknown option. Once Qt has taken its options, warningAfterQt
 * parses the rest, sets the race file and names what nobody understood. boardAddress does not
 * parse and reads the state the last call left.
 */
#include "app/CommandLine.h"

#include <QCoreApplication>

CommandLine::CommandLine(QString executableName)
    : executableName_(std::move(executableName)),
      helpOption_({QStringLiteral("h"), QStringLiteral("help")},
                  QStringLiteral("Zeigt diese Hilfe.")),
      versionOption_({QStringLiteral("v"), QStringLiteral("version")},
                     QStringLiteral("Zeigt die Version.")),
      importOption_(QStringLiteral("import"),
                    QStringLiteral("Liest die Startliste DATEI (CSV oder .xlsx) in die "
                                   "Renndatei (neu angelegt, wenn es sie nicht gibt) und endet."),
                    QStringLiteral("DATEI")),
      resultsOption_(QStringLiteral("results"),
                     QStringLiteral("Gibt die Ergebnisse der RENNDATEI aus (CSV, mit --format "
                                    "json als JSON) und endet."),
                     QStringLiteral("RENNDATEI")),
      formatOption_(QStringLiteral("format"),
                    QStringLiteral("Das Format von --results: csv oder json."),
                    QStringLiteral("csv|json"), QStringLiteral("csv")),
      boardOption_(QStringLiteral("board"),
                   QStringLiteral("Zeigt als Ergebnistafel das Rennen, das ein anderer "
                                  "Kronalt über den MQTT-Broker veröffentlicht, etwa "
                                  "mqtt://rechner:1883/rennen."),
                   QStringLiteral("adresse")) {
    // Qt's single-dash words (-reverse, -stylesheet) must not read as bundled short
    // options, or the "v" of -reverse would ask for the version.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Only options added here are recognised; others turn up among the unknown names that
    // warningAfterQt reports.
    parser_.addOption(helpOption_);
    parser_.addOption(versionOption_);
    parser_.addOption(importOption_);
    parser_.addOption(resultsOption_);
    parser_.addOption(formatOption_);
    parser_.addOption(boardOption_);
}

// Needs one of the parsing methods to have run first. "--board=" counts as set and gives an empty
// string, not nullopt.
std::optional<QString> CommandLine::boardAddress() const {
    if (!parser_.isSet(boardOption_))
        return std::nullopt;
    return parser_.value(boardOption_);
}

std::optional<CommandLine::Import> CommandLine::importBeforeStart(const QStringList& arguments) {
    parser_.parse(arguments);
    if (!parser_.isSet(importOption_))
        return std::nullopt;
    // Qt's options are unknown at this point, so their values look like plain words: "--import
    // liste.csv -platform offscreen lauf.kronalt" leaves "offscreen" and "lauf.kronalt". The last
    // word is taken, so the race file has to come after them; without any word it is empty.
    const QStringList words = parser_.positionalArguments();
    return Import{parser_.value(importOption_), words.isEmpty() ? QString() : words.constLast()};
}

std::optional<CommandLine::Results> CommandLine::resultsBeforeStart(const QStringList& arguments) {
    parser_.parse(arguments);
    if (!parser_.isSet(resultsOption_))
        return std::nullopt;
    // The format is handed on as typed and not compared with csv or json here; without --format
    // the option's default applies.
    return Results{parser_.value(resultsOption_), parser_.value(formatOption_)};
}

std::optional<QString> CommandLine::answerBeforeStart(const QStringList& arguments) {
    parser_.parse(arguments); // Qt's options are unknown here: not an error yet
    // Asked first, so the help wins when both options are given.
    if (parser_.isSet(helpOption_))
        return helpText();
    if (parser_.isSet(versionOption_))
        return versionText();
    return std::nullopt;
}

// Expects the program's name as the first entry, which the parser skips. From "kronalt a.kronalt b
// --foo" the race file becomes "a.kronalt" and the warning names "--foo b", unknown options before
// surplus words.
QString CommandLine::warningAfterQt(const QStringList& remainingArguments) {
    parser_.parse(remainingArguments);
    QStringList leftOver;
    // The parser gives names without their dashes. They are put back by length, so a typed "-foo"
    // is shown as "--foo".
    for (const QString& name : parser_.unknownOptionNames())
        leftOver.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    QStringList words = parser_.positionalArguments();
    raceFile_ = words.isEmpty() ? QString() : words.takeFirst();
    leftOver.append(words);
    if (leftOver.isEmpty())
        return {};
    // Both texts go into one arg() call: in two calls, a "%1" or "%2" within the first text would
    // be replaced by the second.
    return QStringLiteral("%1: nicht verstanden und übergangen: %2 (siehe %1 --help)\n")
        .arg(executableName_, leftOver.join(QLatin1Char(' ')));
}

QString CommandLine::helpText() const {
    QString text =
        QStringLiteral("Aufruf: %1 [Optionen] [RENNDATEI]\n"
                       "       %1 --import DATEI RENNDATEI\n"
                       "       %1 --results RENNDATEI [--format csv|json]\n\n"
                       "Stoppuhr für Läufe mit Zwischenzeiten und Lichtschranke. Eine Renndatei\n"
                       "(.%2) wird beim Start geöffnet.\n\n"
                       "Optionen:\n")
            .arg(executableName_, QStringLiteral("kronalt"));
    // Only these two have a short and a long name and take no value. The loop relies on the
    // constructor naming the short one first; padding to 8 lines up the descriptions after "help"
    // and "version".
    for (const QCommandLineOption* option : {&helpOption_, &versionOption_}) {
        const QStringList names = option->names();
        text +=
            QStringLiteral("  -%1, --%2  %3\n")
                .arg(names.constFirst(), names.constLast().leftJustified(8), option->description());
    }
    text += QStringLiteral("  --import DATEI  %1\n").arg(importOption_.description());
    text += QStringLiteral("  --results RENNDATEI\n      %1\n").arg(resultsOption_.description());
    text += QStringLiteral("  --format csv|json\n      %1\n").arg(formatOption_.description());
    text += QStringLiteral("  --board <adresse>\n      %1\n").arg(boardOption_.description());
    text += QStringLiteral(
        "\nDazu gelten die üblichen Optionen von Qt, etwa -platform offscreen,\n"
        "-style fusion oder -reverse. Das Handbuch öffnet sich im Programm mit F1.\n");
    return text;
}

// Before the application object exists, name and version are there only if
// KronaltApplication::setIdentity has run.
QString CommandLine::versionText() {
    return QCoreApplication::applicationName() + QLatin1Char(' ') +
           QCoreApplication::applicationVersion() + QLatin1Char('\n');
}
