// The real program started twice on one backup file: the second start ends at once,
// without a message box (offscreen, one would never be answered), and the first goes
// on running.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TwoStarts : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy of its own: the program keeps its backup beside itself, in this folder.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KRONALT_PROGRAM), program()));
        for (const char* sub : {"home", "config", "data", "run"})
            ASSERT_TRUE(QDir(folder.path()).mkpath(QString::fromLatin1(sub)));
        ASSERT_TRUE(QFile::setPermissions(runtime(),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        environment.insert(QStringLiteral("HOME"), folder.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           folder.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"),
                           folder.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    void TearDown() override {
        first.kill();
        first.waitForFinished();
    }

    QString program() const { return folder.filePath(QStringLiteral("Kronalt")); }
    QString runtime() const { return folder.filePath(QStringLiteral("run")); }
    // The socket, not the lock files that the program keeps in the same folder.
    bool listening() const {
        return !QDir(runtime())
                    .entryList({QStringLiteral("kronalt-*")}, QDir::System | QDir::CaseSensitive)
                    .isEmpty();
    }
    void start(QProcess& process) {
        process.setProcessEnvironment(environment);
        process.start(program(), {});
    }

    QTemporaryDir folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QProcess first;
};

TEST_F(TwoStarts, TheSecondStartEndsAtOnceAndTheFirstRuns) {
    start(first);
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([this] { return listening(); }, 60'000))
        << first.readAllStandardError().toStdString();

    QProcess second;
    start(second);
    ASSERT_TRUE(second.waitForFinished(60'000))
        << "the second start hangs: a message box instead of the first window in front";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
}

} // namespace
