#pragma once

#include <QtGlobal>
#include <concepts>
#include <string_view>
#include <type_traits>

// What a module and the program agree on, declared once in a header both include: the
// module's file, the interface's versioned id and the factory's signature.
//
//     struct LiveWebModule {
//         KRONALT_MODULE_INTERFACE(LiveWebModule, "kronalt-web", "de.kronalt.LiveWebServer/1");
//         using Factory = LiveWebServer*(const TickCounter* ticks);
//     };
//
// The module exports its factory with KRONALT_MODULE_FACTORY(LiveWebModule, function),
// which does not compile unless the function has exactly that signature; the program
// loads it through ModuleLoader, which calls nothing whose id differs. A change of the
// signature or of the objects' interface therefore raises the number after the slash:
// a module built against the old header is then refused instead of called wrongly.
#define KRONALT_MODULE_INTERFACE(Interface, moduleName, interfaceId)                               \
    static constexpr const char* module = moduleName;                                              \
    static constexpr const char* id = interfaceId;                                                 \
    static constexpr const char* entry = "kronalt_module_" #Interface

template <class Interface>
concept ModuleInterface = requires {
    { Interface::module } -> std::convertible_to<const char*>;
    { Interface::id } -> std::convertible_to<const char*>;
    { Interface::entry } -> std::convertible_to<const char*>;
    requires std::is_function_v<typename Interface::Factory>;
};

// What a module's entry hands over: its id, and its factory as a function of no
// particular type, which the loader casts back only after the id matched.
struct ModuleEntry {
    using AnyFunction = void (*)();
    const char* id;
    AnyFunction factory;
};

// Exports `function` as the factory of `Interface` from a module, with the interface's
// id beside it.
#define KRONALT_MODULE_FACTORY(Interface, function)                                                \
    static_assert(ModuleInterface<Interface>);                                                     \
    static_assert(std::is_same_v<decltype(function), Interface::Factory>,                          \
                  #function " does not have the signature that " #Interface " declares");          \
    static_assert(std::string_view(Interface::entry) == "kronalt_module_" #Interface,              \
                  #Interface " names another interface in KRONALT_MODULE_INTERFACE");              \
    extern "C" Q_DECL_EXPORT const ModuleEntry* kronalt_module_##Interface() {                     \
        static const ModuleEntry entry{Interface::id,                                              \
                                       reinterpret_cast<ModuleEntry::AnyFunction>(&function)};     \
        return &entry;                                                                             \
    }
