/*
 * Checks the button's properties and behaviour without looking at pixels. Property tests cover the
 * starting state and the input limits. A parameterised test runs through the standard kinds, which
 * set caption, roles, modal result and glyph in one call, and others show when the kind falls back
 * to bkCustom. Signal spies then follow simulated mouse events, and the last group places buttons
 * in windows to see what a click or the Escape key sets off.
 */
#include "controls/TBitBtnWithColor.h"

#include "GlyphTestImages.h"

#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace ModalResults;

TEST(TBitBtnWithColorTest, StartsAsAPlainButtonOnTheSystemFace) {
    TBitBtnWithColor button;
    EXPECT_EQ(button.color(), Colors::clBtnFace);
    EXPECT_EQ(button.kind(), bkCustom);
    EXPECT_EQ(button.buttonLayout(), blGlyphLeft);
    EXPECT_EQ(button.buttonStyle(), bsAutoDetect);
    EXPECT_EQ(button.margin(), -1);
    EXPECT_EQ(button.spacing(), 4);
    EXPECT_EQ(button.numGlyphs(), 1);
    EXPECT_TRUE(button.glyph().isNull());
    EXPECT_FALSE(button.isDefault());
    EXPECT_FALSE(button.isCancel());
    EXPECT_EQ(button.modalResult(), mrNone);
    EXPECT_TRUE(button.text().isEmpty());
}

// -1 stands for automatic and is the lowest value taken. A lower one is dropped, not raised to -1,
// so the earlier 5 survives.
TEST(TBitBtnWithColorTest, IgnoresMarginsBelowAutomatic) {
    TBitBtnWithColor button;
    button.setMargin(5);
    button.setMargin(-2);
    EXPECT_EQ(button.margin(), 5);
    button.setMargin(-1);
    EXPECT_EQ(button.margin(), -1);
}

TEST(TBitBtnWithColorTest, LimitsTheNumberOfImagesToOneToFour) {
    TBitBtnWithColor button;
    button.setNumGlyphs(7);
    EXPECT_EQ(button.numGlyphs(), 4);
    // The two ends differ: 7 is cut to 4, but 0 is ignored instead of becoming 1.
    button.setNumGlyphs(0);
    EXPECT_EQ(button.numGlyphs(), 4);
    button.setNumGlyphs(2);
    EXPECT_EQ(button.numGlyphs(), 2);
}

TEST(TBitBtnWithColorTest, TakesTheNumberOfImagesFromSquareCells) {
    struct Case {
        int width;
        int expected;
    };
    // A glyph counts as a row of cells as wide as it is high. 36 / 18 gives 2 and 72 / 18 gives 4;
    // 90 / 18 gives 5, more than four, and falls back to 1. 100 is no multiple of 18, so the
    // number set before, 3, stays.
    for (const Case c : {Case{36, 2}, Case{100, 3}, Case{90, 1}, Case{18, 1}, Case{72, 4}}) {
        TBitBtnWithColor button;
        button.setNumGlyphs(3);
        QImage bitmap(c.width, 18, QImage::Format_RGB32);
        bitmap.fill(Qt::gray);
        button.setGlyph(bitmap);
        EXPECT_EQ(button.numGlyphs(), c.expected) << "glyph " << c.width << " x 18";
    }
}

// One row of expectations per kind. The glyph's height is listed because it varies, while its
// width is 36 in all rows: two images of 18.
struct KindCase {
    TBitBtnWithColorKind kind;
    const char* caption;
    bool isDefault;
    bool isCancel;
    int modalResult;
    int glyphHeight;
};

class TBitBtnWithColorKindTest : public testing::TestWithParam<KindCase> {};

TEST_P(TBitBtnWithColorKindTest, BringsCaptionRolesAndGlyph) {
    const KindCase& c = GetParam();
    TBitBtnWithColor button;
    button.setKind(c.kind);
    EXPECT_EQ(button.kind(), c.kind);
    EXPECT_EQ(button.text(), QString::fromLatin1(c.caption));
    EXPECT_EQ(button.isDefault(), c.isDefault);
    EXPECT_EQ(button.isCancel(), c.isCancel);
    EXPECT_EQ(button.modalResult(), c.modalResult);
    EXPECT_EQ(button.numGlyphs(), 2);
    EXPECT_EQ(button.glyph().size(), QSize(36, c.glyphHeight));
    EXPECT_EQ(button.buttonGlyph().transparentColor(), GlyphTestImages::olive);

    // Going back to bkCustom keeps everything the kind brought.
    button.setKind(bkCustom);
    EXPECT_EQ(button.kind(), bkCustom);
    EXPECT_EQ(button.text(), QString::fromLatin1(c.caption));
    EXPECT_EQ(button.modalResult(), c.modalResult);
    EXPECT_FALSE(button.glyph().isNull());
}

// OK and Yes take the default role, Cancel and No the cancel role. Help and Close carry mrNone;
// what a click on them does is tested at the end.
INSTANTIATE_TEST_SUITE_P(AllKinds, TBitBtnWithColorKindTest,
                         testing::Values(KindCase{bkOK, "OK", true, false, mrOk, 18},
                                         KindCase{bkCancel, "Cancel", false, true, mrCancel, 18},
                                         KindCase{bkHelp, "&Help", false, false, mrNone, 18},
                                         KindCase{bkYes, "&Yes", true, false, mrYes, 18},
                                         KindCase{bkNo, "&No", false, true, mrNo, 18},
                                         KindCase{bkClose, "&Close", false, false, mrNone, 18},
                                         KindCase{bkAbort, "Abort", false, false, mrAbort, 18},
                                         KindCase{bkRetry, "&Retry", false, false, mrRetry, 18},
                                         KindCase{bkIgnore, "&Ignore", false, false, mrIgnore, 18},
                                         KindCase{bkAll, "&All", false, false, mrAll, 19}));

TEST(TBitBtnWithColorTest, ColourChangeMakesAStandardKindCustomButKeepsWhatItBrought) {
    TBitBtnWithColor button;
    button.setKind(bkOK);
    const QImage glyph = button.glyph();
    // After this, kind() no longer tells an OK button from a custom one. Code that needs to know
    // has to ask for the roles and the modal result themselves.
    button.setColor(Colors::clGreen);
    EXPECT_EQ(button.kind(), bkCustom);
    EXPECT_EQ(button.glyph(), glyph);
    EXPECT_EQ(button.numGlyphs(), 2);
    EXPECT_TRUE(button.isDefault());
    EXPECT_EQ(button.modalResult(), mrOk);
    EXPECT_EQ(button.text(), QStringLiteral("OK"));
}

TEST(TBitBtnWithColorTest, KindReadsCustomOnceItsRolesOrGlyphDiffer) {
    const std::vector<std::pair<const char*, std::function<void(TBitBtnWithColor&)>>> changes = {
        {"default", [](TBitBtnWithColor& b) { b.setDefault(false); }},
        {"cancel", [](TBitBtnWithColor& b) { b.setCancel(true); }},
        {"modal result", [](TBitBtnWithColor& b) { b.setModalResult(mrNone); }},
        {"glyph", [](TBitBtnWithColor& b) { b.setGlyph(GlyphTestImages::glyph(2)); }},
    };
    for (const auto& [what, change] : changes) {
        TBitBtnWithColor button;
        button.setKind(bkYes);
        change(button);
        EXPECT_EQ(button.kind(), bkCustom) << what;
        // Once custom, choosing the kind again restores it completely.
        button.setKind(bkYes);
        EXPECT_EQ(button.kind(), bkYes) << what;
        EXPECT_TRUE(button.isDefault()) << what;
        EXPECT_EQ(button.modalResult(), mrYes) << what;
    }
}

class TBitBtnWithColorMouseTest : public testing::Test {
protected:
    TBitBtnWithColorMouseTest() {
        button.resize(100, 40);
        button.setText(QStringLiteral("START"));
    }

    // The spies' initialisers take this button's address, so it has to be declared before them.
    TBitBtnWithColor button;
    QSignalSpy mouseDowns{&button, &TBitBtnWithColor::mouseDown};
    QSignalSpy clicks{&button, &QAbstractButton::clicked};
};

TEST_F(TBitBtnWithColorMouseTest, EveryMouseButtonRaisesMouseDownOnThePress) {
    for (const Qt::MouseButton pressed : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        // Clearing this spy gives each press its own count, while clicks is left to add up over
        // the loop to the single left click.
        mouseDowns.clear();
        QTest::mousePress(&button, pressed);
        ASSERT_EQ(mouseDowns.count(), 1) << pressed;
        EXPECT_EQ(mouseDowns.at(0).at(0).value<Qt::MouseButton>(), pressed);
        QTest::mouseRelease(&button, pressed);
    }
    EXPECT_EQ(clicks.count(), 1) << "only the left button clicks";
}

TEST_F(TBitBtnWithColorMouseTest, DoubleClickGivesTwoClicks) {
    // Through the window, so that Qt itself turns the second press into a double click.
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QTest::mouseDClick(button.windowHandle(), Qt::LeftButton, {}, button.rect().center());
    // Each of the two presses raises mouseDown and each release completes a click, so a handler of
    // either signal runs twice on a double click.
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(mouseDowns.count(), 2);
}

TEST_F(TBitBtnWithColorMouseTest, DisabledButtonIgnoresTheMouse) {
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::RightButton);
    EXPECT_EQ(mouseDowns.count(), 0);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(TBitBtnWithColorMouseTest, HandlerThatDisablesOnThePressLeavesTheButtonUp) {
    // The connection is direct, so the handler disables the button while the press is still being
    // handled. No release is sent; the button has to come up without one.
    QObject::connect(&button, &TBitBtnWithColor::mouseDown, &button,
                     [this] { button.setEnabled(false); });
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_FALSE(button.isDown());
}

TEST(TBitBtnWithColorRolesTest, ModalResultClosesTheDialogWithThatResult) {
    QDialog dialog;
    auto* button = new TBitBtnWithColor(&dialog);
    button->setKind(bkNo);
    dialog.show();
    // No exec() is needed: click() works synchronously, so the dialog is already closed and holds
    // its result when the call returns.
    button->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), mrNo);
}

TEST(TBitBtnWithColorRolesTest, EscapeClicksTheCancelButtonOfTheWindow) {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* button = new TBitBtnWithColor(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(button);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(clicks.count(), 0) << "not a cancel button yet";

    button->setCancel(true);
    // The key goes to the line edit, which has the focus; the cancel button is clicked without
    // being focused itself.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(clicks.count(), 1);

    button->setCancel(false);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(TBitBtnWithColorRolesTest, CloseKindClosesItsWindow) {
    QWidget window;
    auto* button = new TBitBtnWithColor(&window);
    button->setKind(bkClose);
    window.show();
    // bkClose carries mrNone and the window is no dialog, so the closing comes from the kind and
    // not from a modal result.
    button->click();
    EXPECT_FALSE(window.isVisible());
}

TEST(TBitBtnWithColorRolesTest, HelpKindAsksForTheNearestHelpContext) {
    QWidget window;
    window.setProperty("helpContext", 17);
    // On the stack with a parent, this must be declared after window: it is then destroyed first
    // and leaves the window's child list, so the window does not try to delete it.
    QWidget panel(&window);
    panel.setProperty("helpContext", 42);
    auto* button = new TBitBtnWithColor(&panel);
    button->setKind(bkHelp);
    QSignalSpy requests(button, &TBitBtnWithColor::helpContextRequested);
    // The search goes outward through the parents, so the panel's 42 is met before the window's
    // 17.
    button->click();
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.at(0).at(0).toInt(), 42);
}

} // namespace
