#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

// A part of the program that lives in a library of its own and is loaded when it is
// first used: an operator who never switches on the web page, the sound or the
// broker never pays for their libraries at start-up.
//
// A module "kronalt-NAME" is the file libkronalt-NAME.so beside the executable (a
// build tree) or in <prefix>/lib/kronalt/ beside <prefix>/bin/ (an installation). It
// exports one C function that makes its object; the object's class is an interface
// with a virtual destructor, declared in a header both sides include.
class FeatureModule {
public:
    // The executable's path decides where the module is looked for.
    FeatureModule(const QString& name, const QString& executablePath);
    FeatureModule(const FeatureModule&) = delete;
    FeatureModule& operator=(const FeatureModule&) = delete;
    // Stays loaded until the program ends: objects it made may outlive this handle.
    ~FeatureModule() = default;

    // The module's function of that name (declared with KRONALT_FEATURE_FACTORY), loading
    // the module at the first call; nothing when either is missing, and then
    // errorString() says why.
    template <class FunctionPointer> FunctionPointer function(const char* symbol) {
        return reinterpret_cast<FunctionPointer>(resolve(symbol));
    }

    QString errorString() const { return library_.errorString(); }
    QString fileName() const { return library_.fileName(); }

    // Where the module of that name is looked for, first existing one wins.
    static QStringList candidatePaths(const QString& name, const QString& executablePath);

private:
    QFunctionPointer resolve(const char* symbol);

    QLibrary library_;
};

// Declares a module's factory with C linkage and default visibility, so that
// FeatureModule::function finds it by its plain name.
#define KRONALT_FEATURE_FACTORY extern "C" Q_DECL_EXPORT
