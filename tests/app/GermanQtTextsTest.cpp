// Qt's own texts in German, as the program installs them at start. A binary of its
// own: the translation stays installed for the rest of the process.
#include "app/GermanQtTexts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(GermanQtTexts, DialogButtonsAndKeyNamesSpeakGerman) {
    ASSERT_TRUE(InstallGermanQtTexts(*QCoreApplication::instance()))
        << "qt6-translations-l10n is installed by scripts/install-deps.sh";
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_E).toString(QKeySequence::NativeText),
              QStringLiteral("Strg+E"));
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("Speichern"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
}

} // namespace
