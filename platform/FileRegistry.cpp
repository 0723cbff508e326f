#include "platform/FileRegistry.h"

#include "platform/RegistryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString rootKeyName = QStringLiteral("HKEY_CURRENT_USER");

// Temporary file in the same folder, synced, then renamed over the old file: readers
// see either the old key or the new one, never a partial file.
void replaceFile(const QString& fileName, const QByteArray& contents) {
    if (!QDir().mkpath(QFileInfo(fileName).path()))
        throw ERegistryError("Cannot create the folder of " + fileName.toStdString());
    // Unbuffered, so that every failing write shows here with the system's reason: a
    // failure of the final flush inside commit() goes unnoticed in Qt 6.4, which would
    // then rename a truncated file over the good one.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw ERegistryError(file.errorString().toStdString());
    for (qint64 written = 0; written < contents.size();) {
        const qint64 count = file.write(contents.constData() + written, contents.size() - written);
        if (count <= 0)
            throw ERegistryError(file.errorString().toStdString());
        written += count;
    }
    if (!file.commit())
        throw ERegistryError(file.errorString().toStdString());
}

class FileRegistryKey final : public StoredRegistryKey {
public:
    FileRegistryKey(QString fileName, QString keyName, RegistryValues values)
        : StoredRegistryKey(std::move(values)), fileName_(std::move(fileName)),
          keyName_(std::move(keyName)) {}

protected:
    void store(const RegistryValues& values, const RegistryValue& /*written*/) override {
        replaceFile(fileName_, RegistryFile::format(keyName_, values));
    }

private:
    QString fileName_;
    QString keyName_;
};

QString fileOfKeyNames(const QString& root, const QStringList& names) {
    return root + u'/' + names.join(u'/') + QStringLiteral(".reg");
}

RegistryValues readValues(const QString& fileName, const QString& keyName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return RegistryFile::parse(file.readAll(), keyName).value_or(RegistryValues{});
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
        return std::make_unique<FileRegistryKey>(fileName, keyName, readValues(fileName, keyName));
    if (mode == RegistryOpenMode::ExistingOnly)
        return nullptr;
    try {
        // The key exists from its creation on, as in the registry, even before a value.
        replaceFile(fileName, RegistryFile::format(keyName, {}));
    } catch (const ERegistryError&) {
        return nullptr;
    }
    return std::make_unique<FileRegistryKey>(fileName, keyName, RegistryValues{});
}
