/*
 * Builds the German texts that tell the operator why a port did not open, what to do, and which
 * error code was reported. explainSerialOpenFailure() narrows the case down in order: no device at
 * all, then the failed step, then the error code. serialDeviceAccess() gathers the group facts
 * that the texts for refused access need.
 */
#include "platform/serial/SerialOpenFailure.h"

#include "platform/SystemErrorText.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QString portName(int port) {
    return QStringLiteral("COM%1").arg(port);
}

// The code stays in the text for whoever is asked for help.
SerialOpenFailure failure(int port, const QString& shortCause, const QString& cause,
                          const QString& remedy, SerialError error) {
    const QString code =
        QStringLiteral("(Fehler %1: %2)").arg(error).arg(SystemErrorText::german(error));
    // The arg() call with several strings fills all places in one pass, so a percent sign in a
    // device path is not taken for another place.
    return {portName(port) + QLatin1Char(' ') + shortCause,
            QStringLiteral("%1 lässt sich nicht öffnen.\n%2\n%3\n%4")
                .arg(portName(port), cause, remedy, code)};
}

bool userInGroup(gid_t group) {
    // getgroups() need not include the effective group, so it is compared separately.
    if (getegid() == group)
        return true;
    // A size of 0 only asks for the number of groups.
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int filled = getgroups(count, groups.data());
    // Only the entries the second call filled in are searched; a failure there counts as not being
    // in the group.
    return filled > 0 &&
           std::find(groups.begin(), groups.begin() + filled, group) != groups.begin() + filled;
}

} // namespace

SerialOpenFailure explainSerialOpenFailure(int port, const SerialPortInfo& info,
                                           SerialOpenStep step, SerialError error,
                                           const SerialDeviceAccess& access) {
    const QString device = info.devicePath;
    // Comes first because the other texts name the device.
    if (device.isEmpty())
        return failure(port, QStringLiteral("ohne Gerät"),
                       QStringLiteral("Diesem Port ist kein Gerät zugeordnet."),
                       QStringLiteral("Abhilfe: einen Port von COM1 bis COM16 wählen oder im "
                                      "Konfigurationsordner einen Verweis com%1 auf das Gerät "
                                      "anlegen.")
                           .arg(port),
                       error);
    // Tested before the code: here the device was already open, so the switch's advice on access,
    // missing or busy devices would mislead.
    if (step == SerialOpenStep::LineSettings)
        return failure(
            port, QStringLiteral("Fehler"),
            QStringLiteral("Die Leitungseinstellungen werden nicht angenommen: %1").arg(device),
            QStringLiteral("Abhilfe: prüfen, ob %1 wirklich eine serielle "
                           "Schnittstelle ist, und einen anderen Port wählen.")
                .arg(device),
            error);
    switch (error) {
    case EACCES:
    case EPERM:
        // A member who is still refused gains nothing from joining the group, so this text points
        // to the device's permissions instead.
        if (access.userInGroup)
            return failure(
                port, QStringLiteral("kein Zugriff"),
                QStringLiteral("Zugriff verweigert: %1 — keine Lese- und Schreibrechte, "
                               "obwohl der Benutzer zur Gruppe %2 gehört.")
                    .arg(device, access.group),
                QStringLiteral("Abhilfe: die Rechte des Geräts prüfen (ls -l %1).").arg(device),
                error);
        // Membership is read from the running process, which keeps the groups it got at login.
        // After usermod the user therefore still counts as outside until the next login, hence the
        // second half of the remedy.
        return failure(port, QStringLiteral("kein Zugriff"),
                       QStringLiteral("Zugriff verweigert: %1 — der Benutzer gehört nicht zur "
                                      "Gruppe %2.")
                           .arg(device, access.group),
                       QStringLiteral("Abhilfe: sudo usermod -aG %1 $USER, danach ab- und wieder "
                                      "anmelden.")
                           .arg(access.group),
                       error);
    // ENOENT means the name is missing; ENODEV and ENXIO mean the device node exists but no device
    // answers behind it.
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return failure(
            port, QStringLiteral("fehlt"),
            QStringLiteral("Nicht vorhanden: %1 — kein Gerät unter diesem Namen.").arg(device),
            QStringLiteral("Abhilfe: den Adapter einstecken oder unter "
                           "„Einstellungen“ den richtigen Port wählen."),
            error);
    // Arises from a live owner in a UUCP lock file as well as from the kernel, when another
    // program has the terminal in exclusive mode.
    case EBUSY:
        return failure(port, QStringLiteral("belegt"),
                       QStringLiteral("Von einem anderen Programm belegt: %1.").arg(device),
                       QStringLiteral("Abhilfe: das andere Programm beenden, dann "
                                      "„Einstellungen“ mit OK bestätigen."),
                       error);
    // Any other code still reaches the operator, since failure() appends its number and text.
    default:
        return failure(port, QStringLiteral("Fehler"),
                       QStringLiteral("Unerwarteter Fehler bei %1.").arg(device),
                       QStringLiteral("Abhilfe: den Adapter neu einstecken oder einen anderen Port "
                                      "wählen."),
                       error);
    }
}

SerialDeviceAccess serialDeviceAccess(const QString& devicePath) {
    // These defaults are the answer when the device cannot be examined.
    SerialDeviceAccess access{QStringLiteral("dialout"), false};
    struct stat status {};
    // Follows links, so a com<n> link gives the group of the device itself. It needs no read or
    // write permission on the device, and so works just when opening was refused.
    if (::stat(QFile::encodeName(devicePath).constData(), &status) != 0)
        return access;
    // getgrgid_r() puts the group's strings in this buffer and gr_name points into it, so it must
    // live until the name is copied. If it is too small the call fails and the default name stays.
    std::vector<char> buffer(4096);
    struct group entry {};
    struct group* found = nullptr;
    // A group number without an entry is no error: the call returns 0 and leaves found null, so
    // both are checked.
    if (getgrgid_r(status.st_gid, &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr)
        access.group = QString::fromLocal8Bit(found->gr_name);
    // Compared by number, so the answer does not depend on whether a name was found.
    access.userInGroup = userInGroup(status.st_gid);
    return access;
}
