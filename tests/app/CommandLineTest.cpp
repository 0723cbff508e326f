/*
 * Checks how the program's arguments are read in two stages: answerBeforeStart and
 * importBeforeStart look at them first, warningAfterQt names what is left over at the end. A call
 * leaves results in the CommandLine, which boardAddress and raceFile then return, so every table
 * case works on a new object.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// Puts the program name in front, as in a real argument list. An empty optional means that the
// options ask for no answer.
std::optional<QString> answer(const QStringList& options) {
    CommandLine commandLine(QStringLiteral("kronalt"));
    return commandLine.answerBeforeStart(QStringList{QStringLiteral("kronalt")} + options);
}

} // namespace

TEST(CommandLine, AnswersHelpAndVersionAndLeavesQtOptionsAlone) {
    // The expected help comes from the class itself, so the table proves only that the option
    // yields this text; the checks after the loop look at its wording.
    const QString help = CommandLine(QStringLiteral("kronalt")).helpText();
    const QString version = QStringLiteral("Kronalt 3.0\n");
    struct Case {
        QStringList options;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"--help"}, help},
        {{"-h"}, help},
        {{"--version"}, version},
        {{"-v"}, version},
        {{"-platform", "offscreen", "--version"}, version},
        // Qt's single-dash words are no bundles of short options: the "v" of -reverse
        // and the "h" of -stylesheet ask for nothing.
        {{"-reverse"}, std::nullopt},
        {{"-stylesheet", "kronalt.qss"}, std::nullopt},
        {{"-platform", "offscreen", "-style", "fusion"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(answer(c.options), c.expected);
    }
    EXPECT_TRUE(help.startsWith(QStringLiteral("Aufruf: kronalt [Optionen] [RENNDATEI]\n")));
    EXPECT_TRUE(help.contains(QStringLiteral("--import DATEI")));
    EXPECT_TRUE(help.contains(QStringLiteral("--version")));
    EXPECT_TRUE(help.contains(QStringLiteral("--board <adresse>")));
}

TEST(CommandLine, ABrokerAddressMakesTheProgramAResultsBoard) {
    struct Case {
        QStringList options;
        std::optional<QString> board;
    };
    // The address may follow as a word of its own or after an equals sign, and one dash is enough.
    // It comes back exactly as typed, with or without a port.
    const Case cases[] = {
        {{}, std::nullopt},
        {{"--board", "mqtt://rechner:1883/rennen"}, QStringLiteral("mqtt://rechner:1883/rennen")},
        {{"--board=mqtt://rechner/rennen"}, QStringLiteral("mqtt://rechner/rennen")},
        {{"-platform", "offscreen", "-board", "mqtt://r/x"}, QStringLiteral("mqtt://r/x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        CommandLine commandLine(QStringLiteral("kronalt"));
        // A board address is no question to answer, so the result is empty. The call still has to
        // come before boardAddress, which returns what it found.
        EXPECT_EQ(commandLine.answerBeforeStart(QStringList{QStringLiteral("kronalt")} + c.options),
                  std::nullopt);
        EXPECT_EQ(commandLine.boardAddress(), c.board);
        // Only the word "board" is looked for, not an empty warning: the list passed here still
        // holds Qt's own options, which the warning may name.
        EXPECT_EQ(commandLine.warningAfterQt(QStringList{QStringLiteral("kronalt")} + c.options)
                      .contains(QStringLiteral("board")),
                  false);
    }
}

TEST(CommandLine, NamesWhatQtLeftOverWithoutStopping) {
    CommandLine commandLine(QStringLiteral("kronalt"));
    // The program name alone is not a leftover.
    EXPECT_EQ(commandLine.warningAfterQt({QStringLiteral("kronalt")}), QString());
    // One word is the race file to open; a second one is left over.
    const QString warning =
        commandLine.warningAfterQt({QStringLiteral("kronalt"), QStringLiteral("--frob"),
                                    QStringLiteral("rennen.kronalt"), QStringLiteral("lauf.txt")});
    // The race file stood between these two words; that they are now neighbours shows it was taken
    // out of the leftovers.
    EXPECT_TRUE(warning.contains(QStringLiteral("--frob lauf.txt"))) << warning.toStdString();
    EXPECT_EQ(commandLine.raceFile(), QStringLiteral("rennen.kronalt"));
}

TEST(CommandLine, ImportNamesTheStartListAndTheRaceFile) {
    struct Case {
        QStringList arguments;
        std::optional<QString> startList;
        QString raceFile;
    };
    // An import without a race file is still reported, with an empty raceFile, so the caller has
    // to deal with that. A race file alone is no import; its empty last column is never compared.
    const Case cases[] = {
        {{"--import", "liste.csv", "rennen.kronalt"},
         QStringLiteral("liste.csv"),
         QStringLiteral("rennen.kronalt")},
        {{"-platform", "offscreen", "--import", "liste.xlsx", "rennen.kronalt"},
         QStringLiteral("liste.xlsx"),
         QStringLiteral("rennen.kronalt")},
        {{"--import=liste.csv", "rennen.kronalt"},
         QStringLiteral("liste.csv"),
         QStringLiteral("rennen.kronalt")},
        {{"--import", "liste.csv"}, QStringLiteral("liste.csv"), QString()},
        {{"rennen.kronalt"}, std::nullopt, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        CommandLine commandLine(QStringLiteral("kronalt"));
        const auto import = commandLine.importBeforeStart(QStringList{"kronalt"} + c.arguments);
        // Has to be an ASSERT: it ends the test on a mismatch, so the startList dereferenced below
        // is known to hold a value.
        ASSERT_EQ(import.has_value(), c.startList.has_value());
        if (import) {
            EXPECT_EQ(import->startList, *c.startList);
            EXPECT_EQ(import->raceFile, c.raceFile);
        }
    }
}
