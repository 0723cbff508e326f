#include "platform/registry/FileRegistry.h"

#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/RegularFile.h"
#include "platform/registry/RegistryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

const QString rootKeyName = QStringLiteral("HKEY_CURRENT_USER");

// A key file larger than this is read only this far: a hand-edited file of many
// values must not hold up the start.
constexpr qint64 largestKeyFile = 1024 * 1024;

// The key file is replaced as a whole (see AtomicFile); a key file kept elsewhere
// through a link, as dotfile managers do, is replaced at its target.
void replaceFile(const QString& fileName, const QByteArray& contents) {
    if (!QDir().mkpath(QFileInfo(fileName).path()))
        throw ERegistryError("Cannot create the folder of " + fileName.toStdString());
    try {
        AtomicFile::replace(fileName, contents, AtomicFile::Links::ReplaceTarget);
    } catch (const EFileError& error) {
        throw ERegistryError(error.what());
    }
}

void note(const QString& fileName, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(QDir::toNativeSeparators(fileName)),
                 qPrintable(text));
}

class FileRegistryKey final : public StoredRegistryKey {
public:
    FileRegistryKey(QString fileName, QString keyName, RegistryFile::Parsed parsed)
        : StoredRegistryKey(std::move(parsed.values)), fileName_(std::move(fileName)),
          keyName_(std::move(keyName)), layout_(std::move(parsed.layout)) {}

protected:
    void store(const RegistryValues& values, std::span<const RegistryValue> /*written*/) override {
        replaceFile(fileName_, RegistryFile::format(keyName_, values, layout_));
    }

private:
    QString fileName_;
    QString keyName_;
    RegistryFile::Layout layout_;
};

QString fileOfKeyNames(const QString& root, const QStringList& names) {
    return root + u'/' + names.join(u'/') + QStringLiteral(".reg");
}

// Lines that cannot be read are named on standard error, once, when the key is read.
RegistryFile::Parsed readKeyFile(const QString& fileName, const QString& keyName) {
    RegularFile file(fileName);
    if (!file.open()) {
        note(fileName, file.errorString());
        return {};
    }
    QByteArray bytes = file.read(largestKeyFile);
    QByteArray tail;
    if (!file.atEnd()) {
        // Cut after the last whole line; the rest goes back unread on the next write.
        qsizetype cut = bytes.lastIndexOf('\n') + 1;
        if (bytes.startsWith("\xFF\xFE") && cut % 2 != 0)
            ++cut; // the second byte of a UTF-16 line feed
        tail = bytes.mid(cut) + file.read(file.size());
        bytes.truncate(cut);
        note(fileName, QStringLiteral("larger than %1 bytes; only the first %1 bytes are read")
                           .arg(largestKeyFile));
    }
    RegistryFile::Parsed parsed = RegistryFile::parse(bytes, keyName);
    parsed.layout.unreadTail = tail;
    for (const QString& line : parsed.skipped)
        note(fileName, QStringLiteral("line skipped: ") + line);
    return parsed;
}

} // namespace

FileRegistry::FileRegistry() : FileRegistry(defaultRootFolder()) {}

FileRegistry::FileRegistry(QString rootFolder) : root_(std::move(rootFolder)) {}

QString FileRegistry::defaultRootFolder() {
    // As the XDG base directory rules say, a relative XDG_CONFIG_HOME is ignored.
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(configHome + u'/' + rootKeyName);
}

QString FileRegistry::fileOfKey(const QString& path) const {
    const auto names = splitKeyPath(path);
    return names ? fileOfKeyNames(root_, *names) : QString();
}

std::unique_ptr<RegistryKey> FileRegistry::openKey(const QString& path, RegistryOpenMode mode) {
    const auto names = splitKeyPath(path);
    if (!names)
        return nullptr;
    const QString fileName = fileOfKeyNames(root_, *names);
    const QString keyName = rootKeyName + u'\\' + names->join(u'\\');

    if (QFileInfo::exists(fileName))
        return std::make_unique<FileRegistryKey>(fileName, keyName, readKeyFile(fileName, keyName));
    if (mode == RegistryOpenMode::ExistingOnly)
        return nullptr;
    try {
        // The key exists from its creation on, as in the registry, even before a value.
        replaceFile(fileName, RegistryFile::format(keyName, {}));
    } catch (const ERegistryError&) {
        return nullptr;
    }
    return std::make_unique<FileRegistryKey>(fileName, keyName, RegistryFile::Parsed{});
}
