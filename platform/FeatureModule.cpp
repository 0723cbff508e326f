/*
 * Settles on a library file in the constructor but loads it only when resolve() is first called.
 */
#include "platform/FeatureModule.h"

#include <QDir>
#include <QFileInfo>

FeatureModule::FeatureModule(const QString& name, const QString& executablePath) {
    const QStringList candidates = candidatePaths(name, executablePath);
    // With no file present the first candidate stays chosen, so the later load fails on that path
    // and errorString() has something to report.
    QString chosen = candidates.constFirst();
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(candidate)) {
            chosen = candidate;
            break;
        }
    }
    library_.setFileName(chosen);
    // Nothing of a module is unloaded while the program runs (see the destructor).
    library_.setLoadHints(QLibrary::PreventUnloadHint);
}

QStringList FeatureModule::candidatePaths(const QString& name, const QString& executablePath) {
    const QString fileName = QStringLiteral("lib%1.so").arg(name);
    const QDir folder = QFileInfo(executablePath).absoluteDir();
    return {folder.filePath(fileName),
            QDir::cleanPath(folder.filePath(QStringLiteral("../lib/kronalt/") + fileName))};
}

QFunctionPointer FeatureModule::resolve(const char* symbol) {
    // A load that failed is tried again at the next call.
    if (!library_.isLoaded() && !library_.load())
        return nullptr;
    return library_.resolve(symbol);
}
