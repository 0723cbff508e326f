// The one loader of modules: an interface is loaded by its type, and a module that
// offers another version of it, or none, is refused with the reason and never called.
#include "platform/ModuleLoader.h"

#include "module/GreetingModule.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A program beside which the module lies.
QString programIn(const char* folder) {
    return QString::fromUtf8(folder) + QStringLiteral("/Kronalt");
}

TEST(ModuleLoader, MakesTheObjectOfAModuleOfTheSameVersion) {
    ModuleLoader modules(programIn(KRONALT_GREETING_CURRENT));
    int calls = 0;
    auto greeting = modules.make<GreetingModule>(&calls);
    ASSERT_TRUE(greeting) << greeting.why().toStdString();
    EXPECT_TRUE(greeting.why().isEmpty());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ((*greeting)->greet(QStringLiteral("Anna")), QStringLiteral("Hallo Anna"));
    // Loaded once: a second object comes from the same module.
    ASSERT_TRUE(modules.make<GreetingModule>(&calls));
    EXPECT_EQ(calls, 2);
}

struct Refusal {
    const char* name;
    const char* program;
    bool farewell; // ask for the interface the module does not export
    std::vector<const char*> reasonNames;
};

TEST(ModuleLoader, RefusesWithTheReasonAndCallsNothing) {
    const std::vector<Refusal> cases = {
        {"another version of the interface",
         KRONALT_GREETING_OTHER,
         false,
         {"libkronalt-greeting.so", "de.kronalt.test.Greeting/2", "de.kronalt.test.Greeting/1",
          "passt nicht zu dieser Version des Programms"}},
        {"no module file", KRONALT_GREETING_OTHER "/nowhere", false, {"libkronalt-greeting.so"}},
        {"a module without the interface",
         KRONALT_GREETING_CURRENT,
         true,
         {"libkronalt-greeting.so", "bietet de.kronalt.test.Farewell/1 nicht an"}},
    };
    for (const Refusal& refusal : cases) {
        ModuleLoader modules(programIn(refusal.program));
        int calls = 0;
        const auto greeting = refusal.farewell ? modules.make<FarewellModule>(&calls)
                                               : modules.make<GreetingModule>(&calls);
        EXPECT_FALSE(greeting) << refusal.name;
        EXPECT_EQ(calls, 0) << refusal.name;
        for (const char* part : refusal.reasonNames)
            EXPECT_TRUE(greeting.why().contains(QString::fromUtf8(part)))
                << refusal.name << ": " << greeting.why().toStdString();
    }
}

TEST(ModuleLoader, AnInstalledProgramFindsItsModulesUnderLib) {
    const QStringList places = ModuleLoader::candidatePaths(QStringLiteral("kronalt-web"),
                                                            QStringLiteral("/usr/bin/kronalt"));
    EXPECT_EQ(places, (QStringList{QStringLiteral("/usr/bin/libkronalt-web.so"),
                                   QStringLiteral("/usr/lib/kronalt/libkronalt-web.so")}));
}

} // namespace
