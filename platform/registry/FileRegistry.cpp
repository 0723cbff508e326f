#include "platform/registry/FileRegistry.h"

#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/RegularFile.h"
#include "platform/registry/RegistryFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

const QString rootKeyName = QStringLiteral("HKEY_CURRENT_USER");

// A key file larger than this is read only this far: a hand-edited file of many
// values must not hold up the start, nor be written back whole at every START.
constexpr qint64 largestKeyFile = 1024 * 1024;

// A skipped line is named with at most this many characters: a line continued over a
// megabyte would otherwise flood standard error.
constexpr qsizetype longestNamedLine = 80;

QString shown(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

[[noreturn]] void refuse(const QString& reason) {
    throw ERegistryError(reason.toLocal8Bit().toStdString(), reason);
}

QString shortened(const QString& line) {
    if (line.size() <= longestNamedLine)
        return line;
    qsizetype kept = longestNamedLine;
    if (line.at(kept - 1).isHighSurrogate())
        --kept;
    return line.left(kept) + QStringLiteral("... (%1 characters)").arg(line.size());
}

// What opening found in the key's place.
struct KeyFileState {
    RegistryFile::Parsed parsed;
    // Where writes go: the key file, or the target of the link in its place.
    QString writtenFile;
    // For the operator (see RegistryKey::problem); empty when all is well.
    QString problem;
    // Writes are refused with the problem as their reason.
    bool writesRefused = false;
    // Set when the file is renamed with this word in its name before the first write.
    QString keepAsideAs;
    // For standard error.
    QStringList notes;
};

void replaceFile(const QString& fileName, const QByteArray& contents) {
    if (!QDir().mkpath(QFileInfo(fileName).path()))
        refuse(shown(QFileInfo(fileName).path()) +
               QStringLiteral(": Ordner kann nicht angelegt werden"));
    try {
        // A link in the place is never followed here: a linked key file is written at
        // the target that was checked when the key was opened.
        AtomicFile::replace(fileName, contents, AtomicFile::Links::Refuse);
    } catch (const EFileError& error) {
        refuse(QString::fromLocal8Bit(error.what()));
    }
}

QString keptAsidePath(const QString& fileName, const QString& word) {
    const QFileInfo file(fileName);
    return file.path() + u'/' + file.completeBaseName() + u'-' + word + u'-' +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss")) +
           QStringLiteral(".reg");
}

class FileRegistryKey final : public StoredRegistryKey {
public:
    FileRegistryKey(QString keyName, KeyFileState state)
        : StoredRegistryKey(std::move(state.parsed.values)), keyName_(std::move(keyName)),
          layout_(std::move(state.parsed.layout)), fileName_(std::move(state.writtenFile)),
          problem_(std::move(state.problem)), writesRefused_(state.writesRefused),
          keepAsideAs_(std::move(state.keepAsideAs)) {}

    QString problem() const override { return problem_; }

protected:
    void store(const RegistryValues& values, std::span<const RegistryValue> /*written*/) override {
        if (writesRefused_)
            refuse(problem_);
        if (!keepAsideAs_.isEmpty()) {
            const QString aside = keptAsidePath(fileName_, keepAsideAs_);
            if (!QDir().rename(fileName_, aside) && QFileInfo::exists(fileName_))
                refuse(shown(fileName_) +
                       QStringLiteral(": kann nicht nach %1 umbenannt werden").arg(shown(aside)));
            keepAsideAs_.clear();
        }
        replaceFile(fileName_, RegistryFile::format(keyName_, values, layout_));
    }

private:
    const QString keyName_;
    const RegistryFile::Layout layout_;
    const QString fileName_;
    const QString problem_;
    const bool writesRefused_;
    QString keepAsideAs_;
};

QString fileOfKeyNames(const QString& root, const QStringList& names) {
    return root + u'/' + names.join(u'/') + QStringLiteral(".reg");
}

const QString keptBeforeWriting =
    QStringLiteral(" Sie bleibt erhalten und wird vor dem nächsten Schreiben umbenannt.");

// Reads at most the first megabyte; lines that cannot be read are noted.
KeyFileState readKeyFile(const QString& fileName, const QString& keyName) {
    KeyFileState state;
    state.writtenFile = fileName;
    // Only a regular file is opened, without blocking on a FIFO or a device.
    RegularFile file(fileName);
    if (!file.open()) {
        state.notes.append(file.errorString());
        state.problem = QStringLiteral("Die Einstellungsdatei %1 kann nicht gelesen werden (%2).")
                            .arg(shown(fileName), file.errorString()) +
                        keptBeforeWriting;
        state.keepAsideAs = QStringLiteral("unlesbar");
        return state;
    }
    QByteArray bytes = file.read(largestKeyFile + 1);
    if (bytes.size() > largestKeyFile) {
        // Cut after the last whole line of the first megabyte.
        qsizetype cut = bytes.left(largestKeyFile).lastIndexOf('\n') + 1;
        if (bytes.startsWith("\xFF\xFE") && cut % 2 != 0)
            ++cut; // the second byte of a UTF-16 line feed
        bytes.truncate(cut);
        state.notes.append(QStringLiteral("larger than %1 bytes; only the first %1 bytes are read")
                               .arg(largestKeyFile));
        state.problem = QStringLiteral("Die Einstellungsdatei %1 ist größer als 1 MB; nur ihr "
                                       "erstes MB wird gelesen.")
                            .arg(shown(fileName)) +
                        keptBeforeWriting;
        state.keepAsideAs = QStringLiteral("zu-gross");
    }
    state.parsed = RegistryFile::parse(bytes, keyName);
    for (const QString& line : std::as_const(state.parsed.skipped))
        state.notes.append(QStringLiteral("line skipped: ") + shortened(line));
    return state;
}

// A key file kept elsewhere through a link is someone's own arrangement: it is read
// and written at its target, but only when that target is a key file. A link to any
// other file (a system file, say) must never have that file rewritten.
KeyFileState readLinkedKeyFile(const QString& linkName, const QString& keyName) {
    const QFileInfo link(linkName);
    const QString target = link.canonicalFilePath();
    const auto refused = [&](const QString& why) {
        KeyFileState state;
        state.problem = QStringLiteral("Die Einstellungsdatei %1 ist ein symbolischer Link auf "
                                       "%2, %3; die Einstellungen werden nicht gespeichert.")
                            .arg(shown(linkName), shown(link.symLinkTarget()), why);
        state.writesRefused = true;
        return state;
    };
    if (target.isEmpty())
        return refused(QStringLiteral("das es nicht gibt"));
    if (!QFileInfo(target).isFile())
        return refused(QStringLiteral("das keine gewöhnliche Datei ist"));
    KeyFileState state = readKeyFile(target, keyName);
    if (!state.keepAsideAs.isEmpty() || !state.parsed.hasHeader)
        return refused(QStringLiteral("das sich nicht als Einstellungsdatei lesen lässt"));
    return state;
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

void FileRegistry::noteOnce(const QString& fileName, const QString& text) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(fileName.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(text.toUtf8());
    {
        const std::scoped_lock lock(notedMutex_);
        if (noted_.contains(hash.result()))
            return;
        noted_.insert(hash.result());
    }
    std::fprintf(stderr, "%s: %s\n", qPrintable(shown(fileName)), qPrintable(text));
}

std::unique_ptr<RegistryKey> FileRegistry::openKey(const QString& path, RegistryOpenMode mode) {
    const auto names = splitKeyPath(path);
    if (!names)
        return nullptr;
    const QString fileName = fileOfKeyNames(root_, *names);
    const QString keyName = rootKeyName + u'\\' + names->join(u'\\');

    std::optional<KeyFileState> state;
    // A dangling link counts as a key: it tells why nothing can be written.
    if (AtomicFile::isSymbolicLink(fileName))
        state = readLinkedKeyFile(fileName, keyName);
    else if (QFileInfo::exists(fileName))
        state = readKeyFile(fileName, keyName);
    if (state) {
        for (const QString& note : std::as_const(state->notes))
            noteOnce(fileName, note);
        return std::make_unique<FileRegistryKey>(keyName, std::move(*state));
    }
    if (mode == RegistryOpenMode::ExistingOnly)
        return nullptr;
    try {
        // The key exists from its creation on, as in the registry, even before a value.
        replaceFile(fileName, RegistryFile::format(keyName, {}));
    } catch (const ERegistryError&) {
        return nullptr;
    }
    KeyFileState created;
    created.writtenFile = fileName;
    return std::make_unique<FileRegistryKey>(keyName, std::move(created));
}
