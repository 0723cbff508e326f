// A whole run timed by the light barrier in the real main window, from the DSR
// edges on the fake line to the bytes of the backup file.
#include "comms/BarrierWindow.h"
#include "comms/DeadTimeLock.h"
#include "comms/LightBarrier.h"
#include "controls/TBitBtnWithColor.h"
#include "protocol/ProtocolBackup.h"
#include "protocol/ProtocolPane.h"
#include "settings/SettingsKeyWriter.h"
#include "settings/StampTime.h"
#include "support/ErrorReportRecorder.h"
#include "timing/RunController.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(BarrierRun, TimedByTheBarrierFromEdgesToTheBackupFile) {
    BarrierWindow w(BarrierWindow::barrierSettings(2, 3, 5000));
    w.start();
    ASSERT_TRUE(w.isAutoMode());
    w.window->ui().seStartN->setValue(7);
    w.window->ui().editStartN->setText(QStringLiteral("Jürgen"));

    // The run spans the wrap of the 32-bit tick counter.
    const std::uint32_t startTick = 0xFFFF'0000u;
    const auto edge = [&](std::uint32_t afterStart, bool on) {
        w.fake.ticks.value = startTick + afterStart;
        w.line().setDsr(on);
        ASSERT_TRUE(w.fake.serialPorts.processLineEvents());
    };
    const auto lockExpires = [&w] { w.lockExpires(); };

    edge(0, true); // START
    edge(300, false);
    lockExpires();
    edge(65'430, true); // split 1
    edge(65'600, false);
    edge(66'000, true); // within the dead time: nothing
    edge(66'100, false);
    lockExpires();
    edge(130'000, true); // split 2, the last one three laps allow
    edge(130'200, false);
    lockExpires();
    edge(200'000, true); // STOPP

    EXPECT_TRUE(w.window->ui().bRESET->isEnabled());
    EXPECT_FALSE(w.lock().isLocked()) << "STOPP does not lock";
    w.window->settingsKey().waitUntilIdle();
    EXPECT_EQ(ReadStampTime(w.fake.registry, w.keyPath()), 0.0);
    const QByteArray expected = "     Nr. : 7 J\xFCrgen\r\n"
                                "A  Start : 00:00.00,00   9:05.03\r\n"
                                "A  Split :     1.05,43   1.    0,00\r\n"
                                "A  Split :     2.10,00   2. 1.04,57\r\n"
                                "A  Stopp :     3.20,00   3. 1.10,00\r\n";
    w.window->backup().WaitForBackup();
    EXPECT_EQ(fileBytes(w.fake.location.folder() + QStringLiteral("Kronalt-Sicherungsdatei.txt")),
              expected);
}

TEST(BarrierRun, FailedBackupWriteEndsTheBarrierMarkWithTheHandler) {
    // Outlives the window, whose shutdown fails to write the backup as well.
    const ErrorReportRecorder errors;
    BarrierWindow w(BarrierWindow::barrierSettings(0, 0, 0));
    w.start();
    // A folder in the backup file's place makes every backup write fail.
    ASSERT_TRUE(
        QDir(w.fake.location.folder()).mkdir(QStringLiteral("Kronalt-Sicherungsdatei.txt")));

    w.fake.ticks.value = 10'000;
    w.line().setDsr(true);
    ASSERT_TRUE(w.fake.serialPorts.processLineEvents());
    w.window->backup().WaitForBackup();
    EXPECT_TRUE(errors.messages.isEmpty()) << "no box during a run";
    EXPECT_FALSE(w.window->backup().writer().failure().isEmpty());
    EXPECT_FALSE(w.window->run().barrierEventActive());

    // The operator's split is his, and the barrier still works after the failure.
    w.fake.ticks.value = 11'000;
    QTest::keyClick(w.window.get(), Qt::Key_L, Qt::AltModifier);
    w.fake.ticks.value = 12'000;
    for (const bool on : {false, true}) {
        w.line().setDsr(on);
        ASSERT_TRUE(w.fake.serialPorts.processLineEvents());
    }
    EXPECT_EQ(w.protocolLines(), QStringList({"     Nr. : 1 ", "A  Start : 00:00.00,00   9:05.03",
                                              "H  Split :        1,00   1.    0,00",
                                              "A  Split :        2,00   2.    1,00"}));
}

} // namespace
