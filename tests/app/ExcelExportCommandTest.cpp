/*
 * Runs the Excel export from the main window against a fake automation server and judges it by the
 * calls the fake has logged. The fixture supplies two protocol lines, a starter and a stop time,
 * whose cells the tests then look for.
 */
#include "app/TFormMain.h"
#include "protocol/ProtocolCommandState.h"
#include "protocol/ProtocolPane.h"
#include "support/ErrorReportRecorder.h"
#include "support/FakePlatform.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class ExcelExportCommand : public ::testing::Test {
protected:
    // The log is cleared last, so that it starts with the export's own calls.
    ExcelExportCommand() {
        window.show();
        QApplication::setActiveWindow(&window);
        window.protocol().AddProtocolLine(QStringLiteral("     Nr. : 1 Anna"));
        window.protocol().AddProtocolLine(QStringLiteral("H  Stopp :     1.05,43"));
        fake.automation.clearLog();
    }

    // Declared before the window, which is built on its platform: the fake is therefore
    // constructed first and destroyed last.
    FakePlatform fake;
    TFormMain window{fake.platform()};
};

TEST_F(ExcelExportCommand, TheToolButtonAndThePopupItemExportTheProtocol) {
    // Empties the log with each look, so the second export cannot pass on the first one's calls.
    // The time 1.05,43 must arrive as 1.05.43, and releasing Excel must be the last entry.
    const auto exported = [this] {
        const QStringList log = fake.automation.log();
        fake.automation.clearLog();
        return log.contains("Excel.Application.Cells(2, 4) = \"1.05.43\"") &&
               log.contains("Excel.Application.Cells(1, 4) = \"Anna\"") &&
               log.endsWith("release Excel.Application");
    };

    QTest::mouseClick(window.ui().bExcel, Qt::LeftButton);
    EXPECT_TRUE(exported());

    window.protocolCommands().update();
    window.ui().exportexcel1->trigger();
    EXPECT_TRUE(exported());
}

TEST_F(ExcelExportCommand, AFailedCellWriteGoesToTheErrorReport) {
    ErrorReportRecorder errors;
    fake.automation.failWhen(QStringLiteral("Excel.Application.Cells(2, 1)"));

    QTest::mouseClick(window.ui().bExcel, Qt::LeftButton);

    // Stops the test when nothing was reported, as front() needs an entry.
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages.front().contains(QStringLiteral("Cells(2, 1)")));
    EXPECT_FALSE(fake.automation.log().contains("Excel.Application.cells()"))
        << "the rest of the export is skipped";
    EXPECT_TRUE(window.isVisible());
}

} // namespace
