/*
 * Checks the German text a user gets when a serial port cannot be opened, and the lookup of the
 * device file's group that feeds it. The failed step, the error number and the group access are
 * handed in as plain values, so the table needs no adapter and provokes no real error. Each
 * message must name the port, the cause, a remedy and the system's own reason. The group lookup is
 * tested separately, against a temporary file and a path that does not exist.
 */
#include "platform/serial/SerialOpenFailure.h"

#include "platform/SystemErrorText.h"

#include <QTemporaryFile>
#include <cerrno>
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const SerialPortInfo usbAdapter{
    QStringLiteral("/dev/ttyUSB0"), QStringLiteral("CP2102"), true, false, {}};
// Passed along with errors other than EACCES too, where the expected cause and remedy have nothing
// to do with the group.
const SerialDeviceAccess notInDialout{QStringLiteral("dialout"), false};

TEST(SerialOpenFailureTest, NamesDeviceCauseAndRemedy) {
    // The three EACCES rows differ in access alone: the group name must reach both the cause and
    // the usermod command, and a user already in the group is told to look at the file's
    // permissions instead. ENOENT and ENXIO both count as a missing device.
    const struct {
        SerialOpenStep step;
        SerialError error;
        SerialDeviceAccess access;
        const char* shortText;
        const char* cause;
        const char* remedy;
    } table[] = {
        {SerialOpenStep::Device, EACCES, notInDialout, "COM5 kein Zugriff",
         "Zugriff verweigert: /dev/ttyUSB0 — der Benutzer gehört nicht zur Gruppe dialout",
         "usermod -aG dialout"},
        {SerialOpenStep::Device,
         EACCES,
         {QStringLiteral("uucp"), false},
         "COM5 kein Zugriff",
         "nicht zur Gruppe uucp",
         "usermod -aG uucp"},
        {SerialOpenStep::Device,
         EACCES,
         {QStringLiteral("dialout"), true},
         "COM5 kein Zugriff",
         "obwohl der Benutzer zur Gruppe dialout gehört",
         "ls -l /dev/ttyUSB0"},
        {SerialOpenStep::Device, ENOENT, notInDialout, "COM5 fehlt",
         "Nicht vorhanden: /dev/ttyUSB0", "Adapter einstecken"},
        {SerialOpenStep::Device, ENXIO, notInDialout, "COM5 fehlt", "Nicht vorhanden",
         "einstecken"},
        {SerialOpenStep::Device, EBUSY, notInDialout, "COM5 belegt",
         "Von einem anderen Programm belegt: /dev/ttyUSB0", "das andere Programm beenden"},
        {SerialOpenStep::LineSettings, ENOTTY, notInDialout, "COM5 Fehler",
         "Leitungseinstellungen werden nicht angenommen: /dev/ttyUSB0", "serielle Schnittstelle"},
        {SerialOpenStep::Device, EIO, notInDialout, "COM5 Fehler", "/dev/ttyUSB0",
         "neu einstecken"},
    };
    for (const auto& row : table) {
        const SerialOpenFailure failure =
            explainSerialOpenFailure(5, usbAdapter, row.step, row.error, row.access);
        // The short text is compared whole, while cause and remedy are fragments looked for inside
        // the longer message.
        EXPECT_EQ(failure.shortText, QString::fromUtf8(row.shortText)) << row.error;
        EXPECT_TRUE(failure.message.startsWith(QStringLiteral("COM5 lässt sich nicht öffnen.")));
        EXPECT_TRUE(failure.message.contains(QString::fromUtf8(row.cause)))
            << failure.message.toStdString();
        EXPECT_TRUE(failure.message.contains(QString::fromUtf8(row.remedy)))
            << failure.message.toStdString();
        // The expected reason is built with the same German lookup, so the test does not depend on
        // the system's language.
        EXPECT_TRUE(failure.message.contains(QStringLiteral("(Fehler %1: %2)")
                                                 .arg(row.error)
                                                 .arg(SystemErrorText::german(row.error))))
            << "the system's reason in German: " << failure.message.toStdString();
    }
}

TEST(SerialOpenFailureTest, PortWithoutDeviceSaysSo) {
    // A default SerialPortInfo stands for a port with no device behind it. There is no path to
    // name, so the message points to the link com20 instead, though the error is the same ENOENT
    // as in the table.
    const SerialOpenFailure failure = explainSerialOpenFailure(
        20, SerialPortInfo{}, SerialOpenStep::Device, ENOENT, notInDialout);
    EXPECT_EQ(failure.shortText, QStringLiteral("COM20 ohne Gerät"));
    EXPECT_TRUE(failure.message.contains(QStringLiteral("Verweis com20")));
}

TEST(SerialOpenFailureTest, AccessComesFromTheDeviceFilesGroup) {
    QTemporaryFile device;
    ASSERT_TRUE(device.open());
    // A new file normally gets the effective group of the process that creates it, so the expected
    // name can be taken from getegid() on whatever machine runs the test.
    const SerialDeviceAccess own = serialDeviceAccess(device.fileName());
    EXPECT_EQ(own.group, QString::fromLocal8Bit(getgrgid(getegid())->gr_name));
    EXPECT_TRUE(own.userInGroup);

    // With no file there is no group to read; the answer falls back to dialout without membership.
    const SerialDeviceAccess missing = serialDeviceAccess(QStringLiteral("/nonexistent/ttyUSB9"));
    EXPECT_EQ(missing.group, QStringLiteral("dialout"));
    EXPECT_FALSE(missing.userInGroup);
}

} // namespace
