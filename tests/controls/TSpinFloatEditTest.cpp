/*
 * Checks the range, rounding, display and typed input of a spin box inside a shown window. The
 * fixture adds a plain line edit so that focus has somewhere to go, and `type` uses both to make
 * and end an entry. Results are read as the number from value() or as the text from shownText(),
 * since the two could differ.
 */
#include "controls/TSpinFloatEdit.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TSpinFloatEditTest : public testing::Test {
protected:
    TSpinFloatEditTest() : edit(new TSpinFloatEdit(&window)), other(new QLineEdit(&window)) {
        edit->setGeometry(10, 10, 62, 22);
        other->setGeometry(10, 40, 62, 22);
        window.show();
        // Keyboard focus needs an active window, and `type` ends an entry by moving the focus.
        QApplication::setActiveWindow(&window);
    }

    QString shownText() const { return edit->findChild<QLineEdit*>()->text(); }

    // Enters the box, replaces its text as typed keys and leaves it, by Enter or by
    // moving the focus elsewhere.
    void type(const QString& text, bool leaveWithEnter) {
        edit->setFocus();
        edit->selectAll();
        // With an empty `text`, this alone makes the entry: the box is left blank.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        if (leaveWithEnter)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            other->setFocus();
    }

    // Declared first because members are built in this order and both children take it as their
    // parent, which also deletes them.
    QWidget window;
    TSpinFloatEdit* edit;
    QLineEdit* other;
};

TEST_F(TSpinFloatEditTest, HoldsZeroToSixHundredInTenths) {
    EXPECT_EQ(edit->minimum(), 0.0);
    EXPECT_EQ(edit->maximum(), 600.0);
    EXPECT_DOUBLE_EQ(edit->singleStep(), 0.1);
    EXPECT_EQ(edit->decimals(), 1);

    // Writes outside the range are clamped (700 gives 600), the others rounded to one decimal
    // (1.26 gives 1.3, 0.04 gives 0).
    const struct {
        double written;
        double read;
    } table[] = {{700.0, 600.0}, {-1.0, 0.0}, {1.26, 1.3}, {2.5, 2.5}, {0.04, 0.0}};
    for (const auto& row : table) {
        edit->setValue(row.written);
        EXPECT_DOUBLE_EQ(edit->value(), row.read) << row.written;
    }
}

TEST_F(TSpinFloatEditTest, ShowsOneDecimalInTheLocalesSeparator) {
    edit->setLocale(QLocale(QLocale::German, QLocale::Germany));
    edit->setValue(1.26);
    EXPECT_EQ(shownText(), QStringLiteral("1,3"));
    edit->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    edit->setValue(12.0);
    EXPECT_EQ(shownText(), QStringLiteral("12.0"));
}

TEST_F(TSpinFloatEditTest, ArrowKeysStepByATenth) {
    edit->setValue(2.5);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(edit->value(), 2.6);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(edit->value(), 2.4);
}

TEST_F(TSpinFloatEditTest, TypedNumberCountsWhenTheEntryEnds) {
    edit->setLocale(QLocale(QLocale::German, QLocale::Germany));
    edit->setValue(2.5);
    for (const bool enter : {true, false}) {
        type(QStringLiteral("12,5"), enter);
        EXPECT_DOUBLE_EQ(edit->value(), 12.5);
        // Otherwise the second pass would start at 12.5 and succeed even if losing focus committed
        // nothing.
        edit->setValue(2.5);
    }
}

TEST_F(TSpinFloatEditTest, NonsenseGivesWayToTheValueBeforeTheEntry) {
    edit->setLocale(QLocale(QLocale::German, QLocale::Germany));
    // Typing 700 or -3 restores 2.5, whereas setValue clamps such numbers.
    for (const QString& nonsense : {QStringLiteral("abc"), QStringLiteral("700"), QString(),
                                    QStringLiteral(","), QStringLiteral("-3")}) {
        for (const bool enter : {true, false}) {
            edit->setValue(2.5);
            type(nonsense, enter);
            EXPECT_DOUBLE_EQ(edit->value(), 2.5) << nonsense.toStdString() << " " << enter;
            EXPECT_EQ(shownText(), QStringLiteral("2,5")) << nonsense.toStdString();
        }
    }
}

} // namespace
