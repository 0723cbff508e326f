// "Einstellungen" on the real main window: the dialog is filled from the settings,
// answered from inside its own modal loop, and what it confirms is applied at once.
#include "app/TFormMain.h"
#include "comms/DeadTimeLock.h"
#include "comms/LightBarrier.h"
#include "comms/TComPort.h"
#include "controls/TDigit.h"
#include "controls/TLed.h"
#include "controls/TSpinFloatEdit.h"
#include "controls/ToColorCombo.h"
#include "settings/ObservableSettings.h"
#include "settings/PortList.h"
#include "settings/SettingsStore.h"
#include "settings/TCfgDialog.h"
#include "support/ComboPick.h"
#include "support/ErrorReportRecorder.h"
#include "support/FakePlatform.h"
#include "support/LivePageControls.h"
#include "support/ModalDialogDriver.h"
#include "timing/TimeDisplay.h"

#include <QColorDialog>
#include <QComboBox>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

constexpr TColor odd = Colors::rgb(0x12, 0x34, 0x56);
constexpr TColor red = Colors::rgb(255, 0, 0);
constexpr TColor navy = Colors::rgb(0, 0, 128);

Settings barrierOn(std::uint8_t port, DsrTrigger algorithm = DsrTrigger::OnDsrOn) {
    Settings settings;
    settings.Port = port;
    settings.TriggerAlgorithm = algorithm;
    return settings;
}

class SettingsCommandTest : public testing::Test {
protected:
    SettingsCommandTest() {
        fake.serialPorts.addPort(3);
        fake.serialPorts.addPort(5);
    }

    // Stores the settings and starts the main window, which reads them.
    void start(const Settings& stored = Settings{}) {
        SaveSettings(fake.registry, SettingsKeyPath(fake.location.baseName()), stored);
        window = std::make_unique<TFormMain>(fake.platform());
        window->show();
        QApplication::setActiveWindow(window.get());
    }

    // Alt+E; `whileShown` answers the dialog from inside its modal loop.
    void openSettings(std::function<void(TCfgDialog&)> whileShown) {
        whenModalShows<TCfgDialog>(std::move(whileShown));
        ui().EinstellunGen1->trigger();
    }

    void confirmWith(std::function<void(const CfgDialogUi&)> choices) {
        openSettings([choices](TCfgDialog& dialog) {
            choices(dialog.ui());
            QTest::mouseClick(dialog.ui().OKBtn, Qt::LeftButton);
        });
    }

    // No open port: both lamps dark, Hand, and the lock label says there is no barrier.
    void expectNoBarrier() {
        EXPECT_EQ(ui().LedModus->ledColor(), TLed::LedColor::Off);
        EXPECT_EQ(ui().LabelModus->text(), "&Hand");
        EXPECT_EQ(ui().LedSignal->ledColor(), TLed::LedColor::Off);
        EXPECT_EQ(ui().LabelGesperrt->text(), "Keins");
        EXPECT_FALSE(window->lightBarrier().isAutoMode());
    }

    void expectAutoMode(bool autoMode) {
        const auto lamp = autoMode ? TLed::LedColor::Green : TLed::LedColor::Red;
        EXPECT_EQ(ui().LedModus->ledColor(), lamp);
        EXPECT_EQ(ui().LabelModus->text(), autoMode ? "&Auto" : "&Hand");
        EXPECT_EQ(ui().LedSignal->ledColor(), lamp);
        EXPECT_EQ(ui().LabelGesperrt->text(), autoMode ? "Frei" : "Gesperrt");
    }

    const MainWindowUi& ui() { return window->ui(); }
    TimeDisplay& display() { return *window->ui().PanelTimer; }

    FakePlatform fake;
    std::unique_ptr<TFormMain> window;
};

TEST_F(SettingsCommandTest, WithoutAPortTheBarrierSettingsWaitForAPortEntry) {
    start();
    openSettings([](TCfgDialog& dialog) {
        const CfgDialogUi& ui = dialog.ui();
        EXPECT_EQ(ui.cbPort->currentText(), QStringLiteral("Kein"));
        auto barrierSettingsEnabled = [&ui] {
            const bool alg = ui.cbAlg->isEnabled();
            EXPECT_EQ(ui.seLaps->isEnabled(), alg);
            EXPECT_EQ(ui.seWait->isEnabled(), alg);
            return alg;
        };
        EXPECT_FALSE(barrierSettingsEnabled());
        pickEntry(*ui.cbPort, 2);
        EXPECT_EQ(ui.cbPort->currentText(), QStringLiteral("COM5"));
        EXPECT_TRUE(barrierSettingsEnabled());
        pickEntry(*ui.cbPort, 0);
        EXPECT_FALSE(barrierSettingsEnabled());
        dialog.reject();
    });
    EXPECT_FALSE(window->comPort().Connected());
}

TEST_F(SettingsCommandTest, UnchangedOpenPortIsNotReopenedYetShowsAuto) {
    start(barrierOn(3));
    ASSERT_TRUE(window->comPort().Connected());
    window->lightBarrier().Hand1Click();
    window->deadTimeLock().showLocked();
    fake.serialPorts.clearCalls();

    confirmWith([](const CfgDialogUi&) {});
    EXPECT_EQ(fake.serialPorts.callsWithoutWaits(), std::vector<std::string>{});
    EXPECT_TRUE(window->comPort().Connected());
    expectAutoMode(true);
}

TEST_F(SettingsCommandTest, NoPortClosesTheBarrierAndKeepsItsAlgorithm) {
    start(barrierOn(3, DsrTrigger::SplitOnDsrOn));
    confirmWith([](const CfgDialogUi& ui) { pickEntry(*ui.cbPort, 0); });
    EXPECT_FALSE(window->comPort().Connected());
    EXPECT_FALSE(fake.serialPorts.line(3).isOpen());
    EXPECT_EQ(window->settings().Port, 0);
    EXPECT_EQ(window->comPort().Port(), 0);
    EXPECT_EQ(window->settings().TriggerAlgorithm, DsrTrigger::SplitOnDsrOn);
    expectNoBarrier();
}

TEST_F(SettingsCommandTest, ChosenPortIsOpenedWithItsAlgorithm) {
    start(barrierOn(3));
    confirmWith([](const CfgDialogUi& ui) {
        pickEntry(*ui.cbPort, 2);
        pickEntry(*ui.cbAlg, 1);
    });
    EXPECT_FALSE(fake.serialPorts.line(3).isOpen());
    EXPECT_TRUE(fake.serialPorts.line(5).isOpen());
    EXPECT_EQ(window->settings().Port, 5);
    EXPECT_EQ(window->settings().TriggerAlgorithm, DsrTrigger::OnDsrOff);
    expectAutoMode(true);
}

TEST_F(SettingsCommandTest, WholeSecondsArePreviewedAndUndoneByCancel) {
    start();
    openSettings([this](TCfgDialog& dialog) {
        pickEntry(*dialog.ui().cbDigits, 2);
        EXPECT_FALSE(display().Digit7->isVisibleTo(&display()));
        EXPECT_FALSE(display().LabSec->isVisibleTo(&display()));
        EXPECT_EQ(display().width(), 373);
        EXPECT_EQ(display().x(), 59);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(window->settings().Acc, 2);
    EXPECT_TRUE(display().Digit8->isVisibleTo(&display()));
    EXPECT_EQ(display().width(), 491);
    EXPECT_EQ(display().x(), 0);
    EXPECT_EQ(window->focusWidget(), ui().PanelLeft);
}

TEST_F(SettingsCommandTest, TenthsConfirmedNarrowAndCentreTheDisplay) {
    start();
    confirmWith([](const CfgDialogUi& ui) { pickEntry(*ui.cbDigits, 1); });
    EXPECT_EQ(window->settings().Acc, 1);
    EXPECT_FALSE(display().Digit8->isVisibleTo(&display()));
    EXPECT_FALSE(display().Digit22->isVisibleTo(&display()));
    EXPECT_TRUE(display().Digit7->isVisibleTo(&display()));
    EXPECT_EQ(display().width(), 445);
    EXPECT_EQ(display().x(), 23);
    EXPECT_EQ(display().Lab_100->text(), QStringLiteral("1/10"));
    EXPECT_EQ(window->focusWidget(), ui().PanelLeft);
}

TEST_F(SettingsCommandTest, DeadTimeIsShownInTenthsAndAppliedToTheMillisecond) {
    Settings stored;
    stored.deadTimeMs = 1260;
    start(stored);
    openSettings([](TCfgDialog& dialog) {
        EXPECT_FALSE(dialog.ui().seWait->isEnabled());
        EXPECT_DOUBLE_EQ(dialog.ui().seWait->value(), 1.3);
        dialog.accept();
    });
    EXPECT_EQ(window->settings().deadTimeMs, 1300u);
    EXPECT_EQ(window->deadTimeLock().deadTime(), 1300);

    confirmWith([](const CfgDialogUi& ui) { ui.seWait->setValue(0.0); });
    EXPECT_EQ(window->settings().deadTimeMs, 0u);
    EXPECT_EQ(window->deadTimeLock().deadTime(), 0);
}

TEST_F(SettingsCommandTest, NoDeadTimeEndsARunningLock) {
    Settings stored = barrierOn(3);
    stored.deadTimeMs = 600000;
    start(stored);
    ui().mStart->trigger();
    ASSERT_TRUE(window->deadTimeLock().isLocked());
    confirmWith([](const CfgDialogUi& ui) { ui.seWait->setValue(0.0); });
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->deadTimeLock().isLocked(); }, 5000));
}

TEST_F(SettingsCommandTest, StoppedRunIsRepaintedInTheNewColours) {
    start();
    ui().mStart->trigger();
    fake.ticks.advance(61230);
    ui().mStop->trigger();

    confirmWith([](const CfgDialogUi& ui) {
        pickEntry(*ui.cbColorCifra, 9);
        pickEntry(*ui.cbColorFon, 4);
        whenModalShows<QColorDialog>([](QColorDialog& colors) {
            colors.setCurrentColor(Colors::toQColor(odd));
            colors.accept();
        });
        pickEntry(*ui.cbColorCifraF, ToColorCombo::userEntry);
    });
    EXPECT_EQ(window->settings().DigitColor, red);
    EXPECT_EQ(window->settings().WindowColor, navy);
    EXPECT_EQ(window->settings().DimDigitColor, odd);

    // Row 1 still shows the final time 00:01.01,23, its leading zeros dimmed.
    TimeDisplay& d = display();
    EXPECT_EQ(d.Digit4->value(), 1);
    EXPECT_EQ(d.Digit6->value(), 1);
    EXPECT_EQ(d.Digit8->value(), 3);
    EXPECT_EQ(d.Digit1->colorOn(), odd);
    EXPECT_EQ(d.Digit4->colorOn(), red);
    EXPECT_EQ(d.Digit6->colorOn(), red);
    EXPECT_EQ(labelColor(d.Lab_sek), red);
    for (TDigit* digit : d.digits()) {
        EXPECT_EQ(digit->colorOff(), navy);
        EXPECT_EQ(digit->color(), navy);
    }
    // Row 2 shows zero, all dimmed.
    for (TDigit* digit : {d.Digit12, d.Digit16, d.Digit19, d.Digit22}) {
        EXPECT_EQ(digit->value(), 0);
        EXPECT_EQ(digit->colorOn(), odd);
    }
    EXPECT_EQ(labelColor(d.LabSec2), odd);
}

TEST_F(SettingsCommandTest, StoredNegativeAlgorithmLocksThePortList) {
    start(barrierOn(3, static_cast<DsrTrigger>(-1)));
    openSettings([](TCfgDialog& dialog) {
        EXPECT_EQ(dialog.ui().cbAlg->currentIndex(), -1);
        EXPECT_FALSE(dialog.ui().cbPort->isEnabled());
        dialog.reject();
    });
}

// The box for a newly chosen port that does not open comes after every other step of
// the dialog, and the lamps then say that no barrier is connected.
TEST_F(SettingsCommandTest, ANewPortThatFailsToOpenIsReportedOnceAfterTheDialogsSteps) {
    start(barrierOn(3));
    expectAutoMode(true);
    fake.serialPorts.fail(SerialCall::Open, EACCES);
    QStringList reports;
    bool stepsDoneBeforeTheBox = false;
    const KronaltApplication::ErrorReport previous =
        KronaltApplication::setErrorReport([&](const QString& message) {
            reports.append(message);
            stepsDoneBeforeTheBox = window->focusWidget() == ui().PanelLeft &&
                                    display().width() == 445 && window->settings().Acc == 1;
        });
    const auto restore = qScopeGuard([&] { KronaltApplication::setErrorReport(previous); });

    confirmWith([](const CfgDialogUi& ui) {
        pickEntry(*ui.cbPort, 2);
        pickEntry(*ui.cbDigits, 1);
        ui.seWait->setValue(2.5);
    });
    ASSERT_EQ(reports.size(), 1);
    const QString& message = reports.first();
    EXPECT_TRUE(message.startsWith(QStringLiteral("COM5 lässt sich nicht öffnen.")));
    EXPECT_TRUE(message.contains(QStringLiteral(
        "Zugriff verweigert: /dev/fake5 — der Benutzer gehört nicht zur Gruppe dialout")))
        << message.toStdString();
    EXPECT_TRUE(stepsDoneBeforeTheBox) << "the box cut the dialog's steps short";

    // What the operator chose stays; the old port is closed.
    EXPECT_EQ(window->settings().deadTimeMs, 2500u);
    EXPECT_EQ(window->settings().Port, 5);
    EXPECT_FALSE(window->comPort().Connected());
    EXPECT_FALSE(fake.serialPorts.line(3).isOpen());
    expectNoBarrier();
    EXPECT_EQ(ui().LabelMadus2->text(), QStringLiteral("Modus:"));
    EXPECT_EQ(ui().LabelModeReason->text(), QStringLiteral("COM5 kein Zugriff"));

    // No green "Auto" beside a port that is not working.
    QTest::mouseClick(ui().LedModus, Qt::LeftButton);
    expectNoBarrier();
    EXPECT_EQ(reports.size(), 1);
}

// While the configured port is busy or refused, OK for anything else (a colour) tries
// the port again without a box: the reason stays beside "Modus:".
TEST_F(SettingsCommandTest, AConfiguredPortThatStillFailsGivesNoBoxOnOK) {
    const struct {
        int error;
        const char* reason;
    } cases[] = {{EBUSY, "COM3 belegt"}, {EACCES, "COM3 kein Zugriff"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        fake.serialPorts.fail(SerialCall::Open, c.error);
        ErrorReportRecorder reports;
        start(barrierOn(3));
        EXPECT_EQ(ui().LabelModeReason->text(), QString::fromUtf8(c.reason));
        for (const int colour : {9, 4}) {
            confirmWith([colour](const CfgDialogUi& ui) { pickEntry(*ui.cbColorCifra, colour); });
            EXPECT_TRUE(reports.messages.isEmpty()) << reports.messages.join("\n").toStdString();
            EXPECT_EQ(ui().LabelModeReason->text(), QString::fromUtf8(c.reason));
            EXPECT_EQ(window->settings().Port, 3);
            EXPECT_EQ(window->focusWidget(), ui().PanelLeft);
            expectNoBarrier();
        }
        EXPECT_EQ(window->settings().DigitColor, navy);
        window.reset();
        fake.serialPorts.fail(SerialCall::Open, 0);
    }
}

TEST_F(SettingsCommandTest, StartUpFailureIsExplainedBesideTheModeAndRetriedByConfirming) {
    fake.serialPorts.fail(SerialCall::Open, EBUSY);
    ErrorReportRecorder reports;
    start(barrierOn(3));
    EXPECT_TRUE(reports.messages.isEmpty());
    expectNoBarrier();
    EXPECT_EQ(ui().LabelModeReason->text(), QStringLiteral("COM3 belegt"));
    EXPECT_TRUE(ui().LedModus->toolTip().contains(
        QStringLiteral("Von einem anderen Programm belegt: /dev/fake3")));

    // The other program has ended: confirming the unchanged port tries it again.
    fake.serialPorts.fail(SerialCall::Open, 0);
    confirmWith([](const CfgDialogUi&) {});
    EXPECT_TRUE(window->comPort().Connected());
    expectAutoMode(true);
    EXPECT_TRUE(ui().LabelModeReason->text().isEmpty());
    EXPECT_TRUE(reports.messages.isEmpty());
}

// An adapter missing at start-up: the dialog lists its port as missing and keeps it
// chosen, OK for a colour leaves it configured and looked for, and it opens in Auto
// when the adapter comes.
TEST_F(SettingsCommandTest, AMissingConfiguredPortIsListedAsMissingAndKeptByOK) {
    fake.serialPorts.addPort(4).unplug();
    ErrorReportRecorder reports;
    start(barrierOn(4));
    ASSERT_TRUE(window->comPort().Missing());

    openSettings([](TCfgDialog& dialog) {
        const QComboBox& cbPort = *dialog.ui().cbPort;
        EXPECT_EQ(cbPort.currentText(), QStringLiteral("COM4"));
        QStringList names, descriptions;
        for (int row = 0; row < cbPort.count(); ++row) {
            names << cbPort.itemText(row);
            descriptions
                << cbPort.model()->index(row, PortList::DescriptionColumn).data().toString();
        }
        EXPECT_EQ(names, QStringList({"Kein", "COM3", "COM4", "COM5"}));
        EXPECT_EQ(descriptions.at(2), QStringLiteral("nicht vorhanden"));
        pickEntry(*dialog.ui().cbColorCifra, 9);
        QTest::mouseClick(dialog.ui().OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(window->settings().DigitColor, red);
    EXPECT_EQ(window->settings().Port, 4);
    EXPECT_EQ(window->comPort().Port(), 4);
    EXPECT_TRUE(window->comPort().Missing()) << "still looked for";
    EXPECT_TRUE(reports.messages.isEmpty());
    expectNoBarrier();

    fake.serialPorts.line(4).plugIn();
    window->comPort().LookForReturnedDevice(); // what the port's timer does each second
    EXPECT_TRUE(window->comPort().Connected());
    EXPECT_TRUE(fake.serialPorts.line(4).isOpen());
    expectAutoMode(true);
}

// OK waits while the live page's group refuses its address; once it is right, every
// choice, the group's with the dialog's own, comes into force in one change that tells
// the settings before and after. Cancel changes nothing.
TEST_F(SettingsCommandTest, ChoicesComeIntoForceInOneChangeOnceNoGroupRefusesThem) {
    start();
    std::vector<std::pair<Settings, Settings>> changes;
    QObject::connect(
        &window->observableSettings(), &ObservableSettings::changed,
        [&changes](const Settings& old, const Settings& now) { changes.emplace_back(old, now); });
    openSettings([](TCfgDialog& dialog) {
        const LivePageControls live(dialog);
        pickEntry(*dialog.ui().cbDigits, 1);
        live.clickSwitch();
        QTest::mouseClick(live.edWebAddress, Qt::LeftButton);
        QTest::keyClicks(live.edWebAddress, QStringLiteral("kein.host"));
        QTest::mouseClick(dialog.ui().OKBtn, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible()) << "refused";
        EXPECT_FALSE(live.LabelWebProblem->text().isEmpty());
        EXPECT_EQ(dialog.focusWidget(), live.edWebAddress);
        EXPECT_EQ(live.edWebAddress->selectedText(), QStringLiteral("kein.host"));

        QTest::keyClicks(live.edWebAddress, QStringLiteral("127.0.0.1"));
        QTest::mouseClick(dialog.ui().OKBtn, Qt::LeftButton);
    });
    ASSERT_EQ(changes.size(), 1u);
    const auto& [old, now] = changes.front();
    EXPECT_EQ(old.Acc, 2);
    EXPECT_EQ(old.WebPort, 0u);
    EXPECT_TRUE(old.WebAddress.isEmpty());
    EXPECT_EQ(now.Acc, 1);
    EXPECT_EQ(now.WebPort, 8080u);
    EXPECT_EQ(now.WebAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(window->settings(), now);

    openSettings([](TCfgDialog& dialog) {
        LivePageControls(dialog).clickSwitch();
        dialog.reject();
    });
    confirmWith([](const CfgDialogUi&) {});
    EXPECT_EQ(changes.size(), 1u) << "neither Cancel nor an unchanged OK is a change";
}

} // namespace
