// "Ton" in the real main window: each START, SPLIT and STOPP asks for its tone, by
// hand and by the light barrier, while "Sound" is on, and none while it is off; the
// output is made at the first tone only, and a sound system that cannot play is told
// once. The "Ton" box of the settings dialog holds the stored "Sound".
#include "sound/CommandTones.h"

#include "app/TFDlgYesNo.h"
#include "app/TFormMain.h"
#include "comms/BarrierWindow.h"
#include "features/tones/TonesFeature.h"
#include "settings/SettingsStore.h"
#include "settings/TCfgDialog.h"
#include "support/ModalDialogDriver.h"

#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Heard {
    std::vector<Tone> tones;
    int outputsMade = 0;
    QString problem;
};

class RecordingToneOutput final : public ToneOutput {
public:
    explicit RecordingToneOutput(Heard& heard) : heard_(heard) {}
    void play(Tone tone) override { heard_.tones.push_back(tone); }
    QString problem() const override { return heard_.problem; }

private:
    Heard& heard_;
};

class CommandTonesTest : public ::testing::Test {
protected:
    void start(bool soundEnabled) {
        Settings stored = BarrierWindow::barrierSettings(0, 0, 0);
        stored.SoundEnabled = soundEnabled;
        w = std::make_unique<BarrierWindow>(stored);
        w->start();
        w->window->feature<TonesFeature>()->setOutputFactory([this] {
            ++heard.outputsMade;
            return std::make_unique<RecordingToneOutput>(heard);
        });
    }

    void key(QKeyCombination pressed) {
        QTest::keyClick(w->window.get(), pressed.key(), pressed.keyboardModifiers());
    }
    void edge(bool on) {
        w->line().setDsr(on);
        ASSERT_TRUE(w->fake.serialPorts.processLineEvents());
    }

    // A run by hand and one by the barrier ("Ein": each rising edge the next command,
    // no split limit), with RESET between and after them.
    void timeTwoRuns() {
        key(Qt::AltModifier | Qt::Key_S);
        key(Qt::AltModifier | Qt::Key_L);
        key(Qt::AltModifier | Qt::Key_P);
        key(Qt::Key_Delete);
        edge(true); // START
        edge(false);
        edge(true); // SPLIT
        edge(false);
        key(Qt::AltModifier | Qt::Key_P);
        edge(true); // RESET
        edge(false);
    }

    Heard heard;
    std::unique_ptr<BarrierWindow> w;
};

struct SoundSettingCase {
    const char* name;
    bool soundEnabled;
    std::vector<Tone> expected;
};

} // namespace

TEST_F(CommandTonesTest, EveryTimedCommandAsksForItsToneWhileSoundIsOn) {
    const std::vector<SoundSettingCase> cases = {
        {"on", true, {Tone::Start, Tone::Split, Tone::Stop, Tone::Start, Tone::Split, Tone::Stop}},
        {"off", false, {}},
    };
    for (const SoundSettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        heard = {};
        start(c.soundEnabled);
        EXPECT_EQ(heard.outputsMade, 0) << "the sound system is reached at start-up";
        timeTwoRuns();
        EXPECT_EQ(heard.tones, c.expected);
        // Made once, at the first tone; never while the sound is off.
        EXPECT_EQ(heard.outputsMade, c.soundEnabled ? 1 : 0);
        whenModalShows<TFDlgYesNo>([](TFDlgYesNo& dialog) { dialog.OKBtn->click(); });
        w->window->close();
        w.reset();
    }
}

TEST_F(CommandTonesTest, SwitchedOnDuringTheDayTheNextCommandSounds) {
    start(false);
    key(Qt::AltModifier | Qt::Key_S);
    Settings changed = w->window->settings();
    changed.SoundEnabled = true;
    w->window->applySettings(changed);
    key(Qt::AltModifier | Qt::Key_L);
    EXPECT_EQ(heard.tones, std::vector<Tone>{Tone::Split});
}

TEST(CommandTones, ASoundSystemThatCannotPlayIsToldOnce) {
    Settings settings;
    Heard heard;
    heard.problem = QStringLiteral("Ton: kein Tonausgabegerät gefunden, die Töne bleiben aus.");
    QStringList reports;
    CommandTones tones(
        settings, [&heard] { return std::make_unique<RecordingToneOutput>(heard); },
        [&reports](const QString& problem) { reports << problem; });
    for (const RunCommand command : {RunCommand::Start, RunCommand::Split, RunCommand::Stop,
                                     RunCommand::Reset, RunCommand::Start, RunCommand::Stop})
        tones.commandGiven(command);
    EXPECT_EQ(reports, QStringList{heard.problem});
}

// The box shows the stored value, and what is confirmed is stored at the end of the
// program under the same name, "Sound", as 1 or 0; a cancelled dialog keeps it.
TEST_F(CommandTonesTest, TheTonBoxHoldsTheStoredSound) {
    struct BoxCase {
        const char* name;
        bool stored;
        bool confirm;
        std::uint32_t storedAfter;
    };
    for (const BoxCase& c :
         {BoxCase{"switched off", true, true, 0}, BoxCase{"switched on", false, true, 1},
          BoxCase{"cancelled", true, false, 1}}) {
        SCOPED_TRACE(c.name);
        start(c.stored);
        bool shown = !c.stored;
        whenModalShows<TCfgDialog>([&](TCfgDialog& dialog) {
            QCheckBox* box = dialog.ui().cbTon;
            shown = box->isChecked();
            EXPECT_EQ(box->text(), QStringLiteral("Ton"));
            QTest::mouseClick(box, Qt::LeftButton);
            (c.confirm ? dialog.ui().OKBtn : dialog.ui().CancelBtn)->click();
        });
        w->window->ui().EinstellunGen1->trigger();
        EXPECT_EQ(shown, c.stored);
        EXPECT_EQ(w->window->settings().SoundEnabled, c.storedAfter == 1);

        w->window->close(); // an empty protocol and no run: no question
        w->window.reset();
        EXPECT_EQ(w->fake.registry.values(w->keyPath()).readDword(u"Sound"), c.storedAfter);
        Settings loaded;
        LoadSettings(w->fake.registry, w->keyPath(), loaded);
        EXPECT_EQ(loaded.SoundEnabled, c.storedAfter == 1);
        w.reset();
    }
}
