/*
 * Throws from a zero-delay timer handler while events are processed and checks that the message
 * reaches the recorder and that the handler queued after it still runs.
 */
#include "platform/Errors.h"
#include "support/ErrorReportRecorder.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <gtest/gtest.h>

TEST(ErrorReport, ExceptionFromAHandlerIsReportedAndTheProgramGoesOn) {
    ErrorReportRecorder recorder;
    bool laterHandlerRan = false;
    QTimer::singleShot(0, [] { throw EFileError("Zugriff verweigert"); });
    QTimer::singleShot(0, [&] { laterHandlerRan = true; });
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("Zugriff verweigert")});
    EXPECT_TRUE(laterHandlerRan);
}
