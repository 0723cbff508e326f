/*
 * Shows a help file twice, first missing and then present: a message box must name the missing
 * one, and only the existing one may reach the shell.
 */
#include "support/FakePlatform.h"
#include "support/ModalDialogDriver.h"

#include <QFile>
#include <QMessageBox>
#include <gtest/gtest.h>

TEST(DesktopHelpViewer, OpensAnExistingHelpFileAndNamesAMissingOne) {
    FakeApplicationLocation location;
    RecordingShell shell;
    DesktopHelpViewer help(shell);
    const QString helpFile = location.pathWithExtension(QStringLiteral(".hlp"));

    QString shownText;
    whenModalShows<QMessageBox>([&](QMessageBox& box) {
        shownText = box.text();
        box.accept();
    });
    help.showContents(helpFile);
    EXPECT_TRUE(shownText.contains(helpFile)) << shownText.toStdString();
    EXPECT_TRUE(shell.opened.empty());

    // An empty file is enough, since the viewer needs it only to exist.
    QFile file(helpFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    help.showContents(helpFile);
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened.front(), QUrl::fromLocalFile(helpFile));
}
