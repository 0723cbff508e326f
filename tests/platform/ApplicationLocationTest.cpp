/*
 * Checks how folders and file names are derived from the path of the executable.
 * ApplicationLocation does the deriving, and its subclasses supply the executable, the user's
 * folders and whether a folder is writable, so each test picks the subclass that fixes what it
 * needs. Lookups of data files run against real files in a temporary tree, the choice of the data
 * folder uses made-up paths, and the last test asks the real system class.
 */
#include "support/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(ApplicationLocation, DerivesFolderNameAndSiblingFiles) {
    FakeApplicationLocation location;
    // Folders are returned with a trailing slash, so file names are appended to them directly.
    const QString folder = location.directory.path() + QLatin1Char('/');
    EXPECT_EQ(location.folder(), folder);
    EXPECT_EQ(location.baseName(), QStringLiteral("Kronalt"));
    EXPECT_EQ(location.pathWithExtension(QStringLiteral(".hlp")),
              folder + QStringLiteral("Kronalt.hlp"));
}

namespace {

// For tests in which the executable's path alone decides; the other answers are fixed, and each
// folder counts as writable.
class LocationAt final : public ApplicationLocation {
public:
    explicit LocationAt(QString path) : path_(std::move(path)) {}
    QString executablePath() const override { return path_; }
    QString documentsFolder() const override { return {}; }
    QString userDataHome() const override { return {}; }
    bool isWritableFolder(const QString&) const override { return true; }

private:
    QString path_;
};

// A tree of empty files below a temporary folder, given by relative paths.
class FileTree {
public:
    explicit FileTree(const QStringList& files) {
        for (const QString& file : files) {
            // QFile does not create missing folders, so the parent has to exist first. Opening for
            // writing then creates the empty file, and the temporary QFile closes it at once.
            QDir(root.path()).mkpath(QFileInfo(file).path());
            QFile(path(file)).open(QIODevice::WriteOnly);
        }
    }
    QString path(const QString& relative) const {
        return root.path() + QLatin1Char('/') + relative;
    }
    // Removes the whole tree when it is destroyed, so the FileTree has to live as long as its
    // paths are looked up.
    QTemporaryDir root;
};

// An executable wherever the test puts it.
class PlacedLocation final : public ApplicationLocation {
public:
    // Neither the executable nor the user's folder has to exist, as writability is given here and
    // not asked of the disk.
    PlacedLocation(QString executable, bool writable)
        : executable_(std::move(executable)), writable_(writable) {}
    QString executablePath() const override { return executable_; }
    QString documentsFolder() const override { return {}; }
    QString userDataHome() const override { return QStringLiteral("/home/anna/.local/share"); }
    bool isWritableFolder(const QString&) const override { return writable_; }

private:
    QString executable_;
    bool writable_;
};

} // namespace

// The place beside the executable is tried first, then share/<name>/ next to the program folder.
// If both are missing, the path beside is returned, so an error message can name it. The name
// follows the executable: "chrono" does not find the data of "kronalt". In these cases isInstalled
// is true exactly where the tree has shared data under the executable's own name, even if a file
// beside it wins.
TEST(ApplicationLocation, FindsReadOnlyDataBesideTheExecutableOrInTheInstalledDataFolder) {
    struct Case {
        const char* what;
        QStringList files;
        QString executable;
        QString expected; // relative to the tree
        bool installed;
    };
    const Case cases[] = {
        {"build tree", {"app/Kronalt.doc"}, "app/Kronalt", "app/Kronalt.doc", false},
        {"installed",
         {"usr/share/kronalt/kronalt.doc"},
         "usr/bin/kronalt",
         "usr/share/kronalt/kronalt.doc",
         true},
        {"beside wins",
         {"usr/bin/kronalt.doc", "usr/share/kronalt/kronalt.doc"},
         "usr/bin/kronalt",
         "usr/bin/kronalt.doc",
         true},
        {"missing: the place beside is named", {}, "app/Kronalt", "app/Kronalt.doc", false},
        {"renamed copy: the data follows the name",
         {"usr/share/kronalt/kronalt.doc"},
         "usr/bin/chrono",
         "usr/bin/chrono.doc",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tree for each case, so files of one case cannot satisfy the lookup of another.
        const FileTree tree(c.files);
        const LocationAt location(tree.path(c.executable));
        EXPECT_EQ(location.dataFile(QStringLiteral(".doc")), tree.path(c.expected));
        EXPECT_EQ(location.isInstalled(), c.installed);
    }
}

TEST(ApplicationLocation, InstalledDataFolderIsShareBesideTheProgramFolder) {
    // The last folder, "bin", is replaced by "share" and the program's name follows:
    // /opt/kronalt/bin/ becomes /opt/kronalt/share/kronalt/.
    const LocationAt location(QStringLiteral("/opt/kronalt/bin/kronalt"));
    EXPECT_EQ(location.installedDataFolder(), QStringLiteral("/opt/kronalt/share/kronalt/"));
}

TEST(ApplicationLocation, OwnFilesStayBesideAWritableExecutableElseGoToTheUsersDataFolder) {
    struct DataFolderCase {
        const char* executable;
        bool writable;
        const char* dataFolder;
    };
    // The stick is not writable, so its files go to the user's data folder plus the program name.
    // The three programs in a bin folder go there although they are marked writable; Zeitnahme
    // shows that the folder is named after the executable, in its own spelling.
    const DataFolderCase cases[] = {
        {"/home/anna/kronalt/build/app/Kronalt", true, "/home/anna/kronalt/build/app/"},
        {"/media/stick/Kronalt", false, "/home/anna/.local/share/Kronalt/"},
        // An installed program never writes beside itself, even when it could.
        {"/usr/bin/Kronalt", true, "/home/anna/.local/share/Kronalt/"},
        {"/usr/local/bin/Zeitnahme", true, "/home/anna/.local/share/Zeitnahme/"},
        {"/opt/kronalt/bin/Kronalt", true, "/home/anna/.local/share/Kronalt/"},
    };
    for (const DataFolderCase& c : cases) {
        const PlacedLocation location(QString::fromLatin1(c.executable), c.writable);
        EXPECT_EQ(location.dataFolder(), QLatin1String(c.dataFolder)) << c.executable;
    }
}

TEST(ApplicationLocation, TheUsersDataFolderFollowsXdgDataHome) {
    // The variable belongs to the whole process, so its value is kept and put back for later
    // tests. The EXPECT checks in between do not end the test, so the restoring line is reached
    // even when one of them fails.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // Created before the variable is changed, so the checks also show that the value is read at
    // each call and not once at construction.
    SystemApplicationLocation location;
    qputenv("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(location.userDataHome(), QStringLiteral("/srv/data"));
    // The XDG base directory specification accepts absolute paths only; a relative one is ignored
    // and the default below the home folder applies.
    qputenv("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(location.userDataHome(), QDir::homePath() + QStringLiteral("/.local/share"));
    qputenv("XDG_DATA_HOME", saved);
    // A folder that nobody may create files in, not even root.
    EXPECT_FALSE(location.isWritableFolder(QStringLiteral("/proc/self/")));
}
