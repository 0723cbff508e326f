#pragma once

#include "platform/Loaded.h"
#include "platform/ModuleInterface.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

class QLibrary;

// The one place where the program loads its modules (see ModuleInterface.h): a part
// that lives in a library of its own and is loaded at its first use, so that an
// operator who never switches on the web page, the sound or the broker never pays for
// their libraries at start-up.
//
// A module "kronalt-NAME" is the file libkronalt-NAME.so beside the executable (a
// build tree) or in <prefix>/lib/kronalt/ beside <prefix>/bin/ (an installation). A
// module, once loaded, stays loaded until the program ends: objects it made may
// outlive any owner. Failures come back as a reason in German, never as a null to
// check.
class ModuleLoader {
public:
    // The executable's path decides where modules are looked for.
    explicit ModuleLoader(QString executablePath);
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;
    ~ModuleLoader();

    // The interface's factory, loading its module at the first call; refused when the
    // module is missing, lacks the interface, or offers another version of it.
    template <ModuleInterface Interface> Loaded<typename Interface::Factory*> factory() {
        using Factory = typename Interface::Factory*;
        const Loaded<ModuleEntry::AnyFunction> found =
            entry(Interface::module, Interface::entry, Interface::id);
        if (!found)
            return Loaded<Factory>::refused(found.why());
        // The id matched, so the module exported a function of exactly this type.
        return reinterpret_cast<Factory>(*found);
    }

    // The object the interface's factory makes from `arguments`, owned by the caller.
    template <ModuleInterface Interface, class... Arguments> auto make(Arguments&&... arguments) {
        using Object =
            std::remove_pointer_t<std::invoke_result_t<typename Interface::Factory*, Arguments...>>;
        using Result = Loaded<std::unique_ptr<Object>>;
        const auto create = factory<Interface>();
        if (!create)
            return Result::refused(create.why());
        return Result(std::unique_ptr<Object>((*create)(std::forward<Arguments>(arguments)...)));
    }

    // Where the module of that name is looked for, first existing one wins.
    static QStringList candidatePaths(const QString& name, const QString& executablePath);

private:
    Loaded<ModuleEntry::AnyFunction> entry(const char* module, const char* symbol, const char* id);
    QLibrary& library(const QString& module);

    const QString executablePath_;
    // Loads may come from a worker (a start list read off the GUI thread).
    std::mutex mutex_;
    std::map<QString, std::unique_ptr<QLibrary>> libraries_;
};
