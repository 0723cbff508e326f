// The running program and a second start on one machine: two ends of a local socket
// in one test, the second start's blocking side on a thread of its own.
#include "app/InstanceActivation.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

class SecondStart : public ::testing::Test {
protected:
    // Asks as a second start does, while this thread serves the running program.
    bool askedFromASecondStart(std::chrono::milliseconds timeout = 10s) {
        auto answer = std::async(std::launch::async, [this, timeout] {
            return ActivateRunningInstance(socketName, timeout);
        });
        EXPECT_TRUE(QTest::qWaitFor(
            [&answer] { return answer.wait_for(0s) == std::future_status::ready; }, 30'000));
        return answer.get();
    }

    QTemporaryDir runtime;
    const QString socketName = runtime.filePath(QStringLiteral("kronalt-test"));
};

TEST_F(SecondStart, BringsTheRunningWindowToTheFront) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kronalt  3.0"));
    window.show();
    window.showMinimized();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    int requests = 0;
    ActivationServer running(socketName, [&] {
        ++requests;
        BringWindowToFront(window);
    });
    ASSERT_TRUE(running.isListening());

    EXPECT_TRUE(askedFromASecondStart());
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));

    EXPECT_TRUE(askedFromASecondStart()) << "and again at every further start";
    EXPECT_EQ(requests, 2);
}

TEST_F(SecondStart, WithoutAnAnswerItSaysSoInstead) {
    EXPECT_FALSE(askedFromASecondStart()) << "nobody listens";

    // A program that hangs: it accepts, but never answers.
    QLocalServer hanging;
    ASSERT_TRUE(hanging.listen(socketName));
    EXPECT_FALSE(askedFromASecondStart(300ms));
}

// A program killed with SIGKILL leaves its socket file; the next one to hold the
// backup file listens there all the same.
TEST_F(SecondStart, ASocketLeftByAKilledProgramIsTakenOver) {
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(left, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketName);
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof(address.sun_path));
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(left, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(left);
    ASSERT_TRUE(QFileInfo::exists(socketName));

    int requests = 0;
    ActivationServer running(socketName, [&requests] { ++requests; });
    ASSERT_TRUE(running.isListening());
    EXPECT_TRUE(askedFromASecondStart());
    EXPECT_EQ(requests, 1);
}

TEST(ActivationSocketName, OnePerBackupFileInTheUsersRuntimeFolder) {
    const QString name =
        ActivationSocketName(QStringLiteral("/home/a/Kronalt-Sicherungsdatei.txt"));
    EXPECT_EQ(name, ActivationSocketName(QStringLiteral("/home/a/Kronalt-Sicherungsdatei.txt")));
    EXPECT_NE(name, ActivationSocketName(QStringLiteral("/home/b/Kronalt-Sicherungsdatei.txt")));
    EXPECT_EQ(QFileInfo(name).absolutePath(),
              QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    EXPECT_LT(QFile::encodeName(name).size(), 100) << "fits a socket address";
}

} // namespace
