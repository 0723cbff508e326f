// What an operator sees of the frame on a race day: captions, window size, the date
// panel and texts that fit their controls.
#include "app/DatePanel.h"
#include "app/TFormMain.h"
#include "controls/TBitBtnWithColor.h"
#include "controls/WindowFrame.h"
#include "protocol/ProtocolPane.h"
#include "settings/SettingsStore.h"
#include "support/FakePlatform.h"
#include "timing/RunRecovery.h"
#include "timing/TFormTimer.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class RaceDay : public ::testing::Test {
protected:
    RaceDay() {
        fake.wallClock.value = QDateTime(QDate(2025, 12, 14), QTime(18, 5, 59));
        window = std::make_unique<TFormMain>(fake.platform());
        window->show();
    }

    FakePlatform fake;
    std::unique_ptr<TFormMain> window;
};

TEST_F(RaceDay, CaptionsCarryNoApplicationSuffix) {
    // X11 appends a display name that was set to every caption; the title is the
    // application's name alone, so nothing is set that could be appended.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Probe"));
    const QString displayName = QGuiApplication::applicationDisplayName();
    QCoreApplication::setApplicationName(name);
    EXPECT_EQ(displayName, QStringLiteral("Probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Kronalt"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kronalt  3.0"));
}

TEST_F(RaceDay, StoredWidthAndHeightAreTheOuterSize) {
    EXPECT_EQ(OuterSizeForClient(window->size()), QSize(800, 418));
    // The columns fill the client area: no strip under the run buttons.
    const QWidget* runButtons = window->ui().bSTART->parentWidget();
    EXPECT_GE(runButtons->mapTo(window.get(), QPoint(0, runButtons->height())).y(),
              window->height() - 3);

    Settings stored;
    // Within the offscreen screen (800 x 600), so that holding the window to the screens changes
    // nothing.
    stored.window = QRect(10, 20, 800, 500);
    FakePlatform other;
    const QString keyPath = SettingsKeyPath(other.location.baseName());
    SaveSettings(other.registry, keyPath, stored);
    auto reopened = std::make_unique<TFormMain>(other.platform());
    EXPECT_EQ(OuterSizeForClient(reopened->size()), QSize(800, 500));
    reopened.reset(); // saves the settings
    Settings saved;
    LoadSettings(other.registry, keyPath, saved);
    EXPECT_EQ(saved.window.size(), QSize(800, 500))
        << "saved as it was read, not growing or shrinking from one start to the next";
}

TEST_F(RaceDay, DatePanelShowsTheGermanShortDateAndTimeWhateverTheLocale) {
    for (const QLocale::Language language : {QLocale::C, QLocale::English, QLocale::German}) {
        QLocale::setDefault(QLocale(language));
        window->TimerDateTimer();
        EXPECT_EQ(window->ui().PanelDate->text(), QStringLiteral("14.12.2025   18:05")) << language;
    }
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(DatePanelText(QDateTime(QDate(2026, 1, 2), QTime(9, 4, 1))),
              QStringLiteral("02.01.2026   09:04"));
}

TEST_F(RaceDay, TextsFitTheirControlsInTheMetricTwinOfTheOriginalFace) {
    const MainWindowUi& ui = window->ui();
    EXPECT_EQ(QFontInfo(ui.bCFG->font()).family(), QStringLiteral("Liberation Sans"));
    const int buttonMargin = ui.bCFG->style()->pixelMetric(QStyle::PM_ButtonMargin);
    EXPECT_LE(ui.bCFG->fontMetrics().horizontalAdvance(ui.bCFG->text()),
              ui.bCFG->width() - 2 * buttonMargin)
        << "Einstellungen";

    TFormTimer& dialog = *window->recovery().FormTimer();
    EXPECT_EQ(QFontInfo(dialog.Label1->font()).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(dialog.Label1->font().pixelSize(), window->font().pixelSize())
        << "the main window's face";
    EXPECT_LE(dialog.Label1->x() + dialog.Label1->sizeHint().width(), dialog.seLaps->x())
        << "Splitanzahl:";
    EXPECT_EQ(QFontInfo(dialog.strTimer->font()).family(), QStringLiteral("Liberation Sans"));
}

} // namespace

namespace {

// Number, Tab, name, Tab: the keyboard alone fills in a run, and both reach the protocol.
TEST_F(RaceDay, TabAndEnterMoveBetweenNumberNameAndTheRunButtons) {
    const MainWindowUi& ui = window->ui();
    QApplication::setActiveWindow(window.get());
    ui.seStartN->setFocus();
    QTest::keyClick(ui.seStartN, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ui.seStartN, QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ui.editStartN);
    QTest::keyClicks(ui.editStartN, QStringLiteral("Anna"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ui.bSTART) << "on to the run buttons";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), ui.editStartN);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), ui.seStartN);

    // Enter in the number field takes the number and goes on to the name.
    QTest::keyClick(ui.seStartN, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ui.seStartN, QStringLiteral("8"));
    QTest::keyClick(ui.seStartN, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), ui.editStartN);
    EXPECT_EQ(ui.seStartN->value(), 8);
    EXPECT_EQ(ui.editStartN->selectedText(), QStringLiteral("Anna")) << "ready to be retyped";

    QTest::keyClick(window.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(window->protocol().lines().value(0), QStringLiteral("     Nr. : 8 Anna"));
}

} // namespace

namespace {

// Runs timed one after another while the operator had clicked into the protocol to
// read a line: the view goes on showing the newest line.
TEST_F(RaceDay, TheProtocolFollowsTheRunsAfterAClickIntoIt) {
    const MainWindowUi& ui = window->ui();
    QApplication::setActiveWindow(window.get());
    const auto run = [&] {
        for (QAbstractButton* button : {ui.bSTART, ui.bLAP, ui.bSTOP, ui.bRESET}) {
            fake.ticks.advance(1'000);
            QTest::mouseClick(button, Qt::LeftButton);
        }
    };
    for (int i = 0; i < 6; ++i)
        run();
    QScrollBar* const scrollBar = ui.Memo1->verticalScrollBar();
    QTest::mouseClick(ui.Memo1->viewport(), Qt::LeftButton, {}, QPoint(20, 30));
    const auto lastLineInView = [&] {
        const int bottom =
            ui.Memo1->cursorForPosition(QPoint(1, ui.Memo1->viewport()->height() - 1))
                .blockNumber();
        return bottom >= window->protocol().lines().size() - 1;
    };
    for (int i = 0; i < 6; ++i) {
        run();
        EXPECT_TRUE(lastLineInView()) << "after run " << i;
    }
    // Scrolled back to read, the view is left there.
    scrollBar->setValue(0);
    run();
    EXPECT_LT(scrollBar->value(), 10);
}

} // namespace
