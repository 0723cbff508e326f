/*
 * Finds a module's library, loads it and gives out its factory only when the interface ids match.
 * entry() gets the QLibrary from library(), which keeps one per module name in libraries_, then
 * resolves the entry symbol and calls it for the ModuleEntry. A step that fails yields a refused
 * result with its reason. mutex_ is held throughout entry(), so concurrent calls take turns.
 */
#include "platform/ModuleLoader.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

ModuleLoader::ModuleLoader(QString executablePath) : executablePath_(std::move(executablePath)) {}

ModuleLoader::~ModuleLoader() = default;

// For "kronalt-web" and /opt/bin/kronalt: /opt/bin/libkronalt-web.so, then
// /opt/lib/kronalt/libkronalt-web.so.
QStringList ModuleLoader::candidatePaths(const QString& name, const QString& executablePath) {
    const QString fileName = QStringLiteral("lib%1.so").arg(name);
    const QDir folder = QFileInfo(executablePath).absoluteDir();
    return {folder.filePath(fileName),
            QDir::cleanPath(folder.filePath(QStringLiteral("../lib/kronalt/") + fileName))};
}

QLibrary& ModuleLoader::library(const QString& module) {
    // A new name gets a null pointer here and is filled below; the path is then fixed, and later
    // calls do not search again.
    std::unique_ptr<QLibrary>& library = libraries_[module];
    if (!library) {
        const QStringList candidates = candidatePaths(module, executablePath_);
        QString chosen = candidates.constFirst();
        for (const QString& candidate : candidates) {
            if (QFileInfo::exists(candidate)) {
                chosen = candidate;
                break;
            }
        }
        library = std::make_unique<QLibrary>(chosen);
        // Nothing of a module is unloaded while the program runs, not even when the
        // QLibrary goes: objects it made may be deleted later.
        library->setLoadHints(QLibrary::PreventUnloadHint);
    }
    return *library;
}

Loaded<ModuleEntry::AnyFunction> ModuleLoader::entry(const char* module, const char* symbol,
                                                     const char* id) {
    using Result = Loaded<ModuleEntry::AnyFunction>;
    const std::lock_guard lock(mutex_);
    QLibrary& library = this->library(QString::fromLatin1(module));
    if (!library.isLoaded() && !library.load())
        return Result::refused(library.errorString());
    using EntryFunction = const ModuleEntry* (*)();
    const auto entryOf = reinterpret_cast<EntryFunction>(library.resolve(symbol));
    if (entryOf == nullptr)
        return Result::refused(QStringLiteral("Das Modul %1 bietet %2 nicht an.")
                                   .arg(library.fileName(), QString::fromLatin1(id)));
    const ModuleEntry* const found = entryOf();
    // Compares the text, not the pointers, as each side has its own copy of the id. An id ending
    // in "/1" is refused where "/2" is needed, before the factory can be cast or called.
    if (qstrcmp(found->id, id) != 0)
        return Result::refused(
            QStringLiteral("Das Modul %1 passt nicht zu dieser Version des Programms: es bietet "
                           "%2, gebraucht wird %3.")
                .arg(library.fileName(), QString::fromLatin1(found->id), QString::fromLatin1(id)));
    return found->factory;
}
