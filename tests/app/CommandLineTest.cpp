#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

std::optional<QString> answer(const QStringList& options) {
    CommandLine commandLine(QStringLiteral("kronalt"));
    return commandLine.answerBeforeStart(QStringList{QStringLiteral("kronalt")} + options);
}

} // namespace

TEST(CommandLine, AnswersHelpAndVersionAndLeavesQtOptionsAlone) {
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
    EXPECT_TRUE(help.startsWith(QStringLiteral("Aufruf: kronalt [Optionen]\n")));
    EXPECT_TRUE(help.contains(QStringLiteral("--version")));
}

TEST(CommandLine, NamesWhatQtLeftOverWithoutStopping) {
    CommandLine commandLine(QStringLiteral("kronalt"));
    EXPECT_EQ(commandLine.warningAfterQt({QStringLiteral("kronalt")}), QString());
    const QString warning = commandLine.warningAfterQt(
        {QStringLiteral("kronalt"), QStringLiteral("--frob"), QStringLiteral("lauf.txt")});
    EXPECT_TRUE(warning.contains(QStringLiteral("--frob lauf.txt"))) << warning.toStdString();
}
