#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// A file's permission bits, owner and group as the system's `stat` reports them, e.g.
// "644 0 0": a reader that shares no code with the program.
inline QString fileStatus(const QString& path) {
    QProcess stat;
    stat.start(QStringLiteral("stat"), {QStringLiteral("-c"), QStringLiteral("%a %u %g"), path});
    if (!stat.waitForFinished(30000) || stat.exitCode() != 0) {
        ADD_FAILURE() << "stat " << path.toStdString() << ": "
                      << stat.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromLocal8Bit(stat.readAllStandardOutput()).trimmed();
}

// The owner and group of files that belong to nobody in particular.
inline constexpr unsigned nobody = 65534;

// While it lives, the calling thread has no effective capabilities: even root meets
// files and folders the way every user does. Capabilities belong to a thread, and the
// permitted ones stay, so the destructor takes them back.
class WithoutPrivileges {
public:
    WithoutPrivileges() {
        if (syscall(SYS_capget, &header_, saved_) != 0) {
            ADD_FAILURE() << "could not read the capabilities";
            return;
        }
        __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
        dropped[0].effective = dropped[1].effective = 0;
        if (syscall(SYS_capset, &header_, dropped) != 0)
            ADD_FAILURE() << "could not drop the capabilities";
    }
    ~WithoutPrivileges() {
        if (syscall(SYS_capset, &header_, saved_) != 0)
            ADD_FAILURE() << "could not take the capabilities back";
    }
    WithoutPrivileges(const WithoutPrivileges&) = delete;
    WithoutPrivileges& operator=(const WithoutPrivileges&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};
