// The operator's corrections checked before their line is written: the time as typed,
// the reasons that refuse one, the run a line of the protocol is about.
#include "race/RunCorrection.h"

#include "protocol/format/ProtocolLines.h"

#include <gtest/gtest.h>

namespace {

// The written form tidies what was typed: outer spaces and zero minutes go, and a colon between
// minutes and seconds becomes a point. The digits after the comma stay as typed, so 45,1 does not
// become 45,10. Only a comma starts a fraction: 45.13 is 45 * 60 + 13 = 2713 s, which the spoken
// form makes plain as "45 min 13 s".
TEST(RunCorrectionTest, ATypedTimeReadsAsTheProtocolWritesIt) {
    const struct {
        const char* typed;
        const char* written;
        std::int32_t milliseconds;
        const char* spoken;
    } cases[] = {
        {"45,13", "45,13", 45'130, "45,13 s"},
        {" 45,1 ", "45,1", 45'100, "45,1 s"},
        {"1.05,43", "1.05,43", 65'430, "1 min 5,43 s"},
        {"0.45,13", "45,13", 45'130, "45,13 s"},
        {"0:45,13", "45,13", 45'130, "45,13 s"},
        {"2:05", "2.05", 125'000, "2 min 5 s"},
        {"1:02.03,50", "1:02.03,50", 3'723'500, "1 h 2 min 3,50 s"},
        {"45.13", "45.13", 2'713'000, "45 min 13 s"},
    };
    for (const auto& c : cases) {
        const auto read = ReadTypedRunTime(QString::fromUtf8(c.typed));
        // Null if the text was refused, so the ASSERT has to come before the first use. It points
        // into read and is good only as long as read lives.
        const ProtocolTime* time = std::get_if<ProtocolTime>(&read);
        ASSERT_NE(time, nullptr) << c.typed;
        EXPECT_EQ(time->text, QString::fromUtf8(c.written)) << c.typed;
        EXPECT_EQ(time->milliseconds, c.milliseconds) << c.typed;
        EXPECT_EQ(SpokenRunTime(*time), QString::fromUtf8(c.spoken)) << c.typed;
    }
}

TEST(RunCorrectionTest, ATimeThatDoesNotReadIsRefusedInGerman) {
    const struct {
        const char* typed;
        const char* problem;
    } cases[] = {
        {"", "Bitte die neue Zeit eingeben, z. B. 45,13 oder 1.05,43."},
        {"4x,13", "„4x,13“ ist keine Zeit. Bitte so eingeben, wie das Protokoll Zeiten "
                  "schreibt: 45,13 (Sekunden), 1.05,43 (Minuten.Sekunden) oder 1:02.03,00 "
                  "(Stunden:Minuten.Sekunden)."},
        {"0,00", "Eine Laufzeit von null ist keine Zeit."},
    };
    // std::get throws if a time was read after all, which gtest reports as a failure.
    for (const auto& c : cases)
        EXPECT_EQ(std::get<QString>(ReadTypedRunTime(QString::fromUtf8(c.typed))),
                  QString::fromUtf8(c.problem))
            << c.typed;
    // Only the refusal counts here, not its wording: three decimals, 75 or 60 seconds beside
    // minutes, a sign, a wrong separator, a space inside.
    for (const char* typed : {"45,133", "1.75,00", "-45,13", "45;13", "1:60,00", "45 13"})
        EXPECT_TRUE(std::holds_alternative<QString>(ReadTypedRunTime(QString::fromUtf8(typed))))
            << typed;
}

TEST(RunCorrectionTest, ACorrectionNamesTheOldTimeAndNeedsANewOneAndAReason) {
    const RunOfRace seven{7, 2};
    const RunOutcome timed{TimedRun{7, 2, 45'310, 2, QStringLiteral("45,31")}, std::nullopt};
    const RunOutcome untimed{};
    // The old time is taken from the outcome as text, and the reason loses its outer spaces. That
    // is also why a reason of two spaces is refused further down.
    EXPECT_EQ(std::get<TimeCorrection>(
                  CorrectTime(timed, seven, QStringLiteral("45,13"), QStringLiteral(" Zielfoto "))),
              (TimeCorrection{seven, QStringLiteral("45,31"), QStringLiteral("45,13"),
                              QStringLiteral("Zielfoto")}));
    // Without an old time the line says "keine Zeit", and the new one is written tidied, not as
    // the typed 0:45,13.
    EXPECT_EQ(LineOf(std::get<TimeCorrection>(CorrectTime(untimed, seven, QStringLiteral("0:45,13"),
                                                          QStringLiteral("Zielfoto")))),
              QStringLiteral("     Korrektur : Nr. 7, 2. Durchgang, alt keine Zeit, neu 45,13, "
                             "Grund: Zielfoto"));
    EXPECT_EQ(
        std::get<QString>(CorrectTime(timed, seven, QStringLiteral("45,13"), QStringLiteral("  "))),
        QStringLiteral("Bitte einen Grund für die Korrektur angeben."));
    // The new time is compared after reading, so 0.45,31 is found to be the 45,31 the run already
    // has.
    EXPECT_EQ(std::get<QString>(
                  CorrectTime(timed, seven, QStringLiteral("0.45,31"), QStringLiteral("x"))),
              QStringLiteral("Nr. 7 hat im 2. Durchgang schon die Zeit 45,31."));
    // The same time at another resolution is another time.
    EXPECT_TRUE(std::holds_alternative<TimeCorrection>(
        CorrectTime(timed, seven, QStringLiteral("45,3"), QStringLiteral("Zehntel"))));
}

TEST(RunCorrectionTest, OnlyAStatusCanBeLiftedAndOnlyWithAReason) {
    const RunOfRace three{3, 1};
    // An outcome holds a time, a status, both or neither; the empty RunOutcome below has neither.
    const RunOutcome disqualified{std::nullopt,
                                  StatusEntry{3, 1, RunStatus::Dsq, QStringLiteral("Tor 5")}};
    EXPECT_EQ(LineOf(std::get<StatusLift>(
                  LiftStatus(disqualified, three, QStringLiteral("Protest angenommen")))),
              QStringLiteral("     Status aufgehoben : Nr. 3, 1. Durchgang, DSQ, Grund: Protest "
                             "angenommen"));
    EXPECT_EQ(std::get<QString>(LiftStatus(disqualified, three, {})),
              QStringLiteral("Bitte einen Grund angeben, warum der Status aufgehoben wird."));
    // A reason is given here, so the missing status alone is what refuses the lift.
    EXPECT_EQ(std::get<QString>(LiftStatus(RunOutcome{}, three, QStringLiteral("x"))),
              QStringLiteral("Nr. 3 hat im 1. Durchgang keinen Status."));
    EXPECT_EQ(OutcomeText(disqualified), QStringLiteral("DSQ (Tor 5)"));
    EXPECT_EQ(OutcomeText(RunOutcome{}), QStringLiteral("keine Zeit"));
}

TEST(RunCorrectionTest, ALineOfTheProtocolIsAboutTheRunItStandsIn) {
    using namespace ProtocolLines;
    const QStringList lines{
        QStringLiteral("Rennen am Sonntag"),
        NumberLine(7, QStringLiteral("Berg Anna")),
        StartLine(Mark(false), TimeOfDay(QTime(10, 0))),
        StopLine(Mark(true), QStringLiteral("59,87")),
        QString(),
        RaceRunLine(2),
        NumberLine(3, QStringLiteral("Ünal Ayşe")),
        StartLine(Mark(false), TimeOfDay(QTime(11, 0))),
        StatusLine(5, 1, RunStatus::Dns, {}),
        CorrectionLine(9, 1, {}, QStringLiteral("50,00"), QStringLiteral("Zielfoto")),
        StatusLiftedLine(4, 2, RunStatus::Dnf, QStringLiteral("Sturz war vor dem Start")),
    };
    // One entry for each line above, in the same order. Before the first number there is no run.
    // The empty line and even the line that switches to run 2 still belong to 7/1; the switch
    // shows only from the next number on, as 3/2. Status, correction and lift lines are about the
    // number and run they name, so 5/1 is found although 3 is running.
    const std::optional<RunOfRace> expected[] = {std::nullopt,    RunOfRace{7, 1}, RunOfRace{7, 1},
                                                 RunOfRace{7, 1}, RunOfRace{7, 1}, RunOfRace{7, 1},
                                                 RunOfRace{3, 2}, RunOfRace{3, 2}, RunOfRace{5, 1},
                                                 RunOfRace{9, 1}, RunOfRace{4, 2}};
    for (qsizetype index = 0; index < lines.size(); ++index)
        EXPECT_EQ(RunAtLine(lines, index), expected[index]) << lines[index].toStdString();
    // An index just past the last line is allowed and belongs to no run.
    EXPECT_EQ(RunAtLine(lines, lines.size()), std::nullopt);
}

} // namespace
