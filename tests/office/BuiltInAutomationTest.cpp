/*
 * Checks how registered identifiers become automation objects. The tests register start callbacks,
 * then compare what create and attach return by pointer identity, and what goes wrong by its exact
 * text through failureText. Instances are shared pointers, and without an attach callback of its
 * own a server can be attached to only while somebody still holds it, so the order of create,
 * reset and attach carries the meaning of each test.
 */
#include "office/BuiltInAutomation.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A server whose members do nothing; what matters here is its identity.
class IdleServer final : public AutomationObject {
public:
    std::shared_ptr<AutomationObject> callForObject(const QString&,
                                                    const AutomationArguments&) override {
        return nullptr;
    }
    void call(const QString&, const AutomationArguments&) override {}
    void setProperty(const QString&, const AutomationArguments&, const AutomationValue&) override {}
};

const QString serverId = QStringLiteral("Test.Server");

// Other exception types are not caught and fail the test by escaping. If nothing is thrown, the
// fixed text comes back, which matches none of the expected messages.
std::string failureText(const std::function<void()>& action) {
    try {
        action();
    } catch (const EAutomationError& error) {
        return error.what();
    }
    return "no EAutomationError";
}

} // namespace

TEST(BuiltInAutomation, CreatesEachInstanceFromItsRegisteredStart) {
    BuiltInAutomation automation;
    int started = 0;
    automation.registerServer(serverId, [&started] {
        ++started;
        return std::make_shared<IdleServer>();
    });

    const auto first = automation.create(serverId);
    const auto second = automation.create(serverId);
    // Two calls to create have to run the callback twice; a cached instance would leave the
    // counter at 1.
    EXPECT_EQ(started, 2);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(first, second);
}

TEST(BuiltInAutomation, AttachFindsTheInstanceOnlyWhileItRuns) {
    BuiltInAutomation automation;
    automation.registerServer(serverId, [] { return std::make_shared<IdleServer>(); });
    EXPECT_EQ(failureText([&] { automation.attach(serverId); }),
              "No running instance of Test.Server");

    auto instance = automation.create(serverId);
    EXPECT_EQ(automation.attach(serverId), instance);

    // This drops the last owner, since the pointer returned by the attach above was a temporary.
    // The instance is gone and attach has to fail again, which holds only if the registry keeps no
    // owning reference.
    instance.reset();
    EXPECT_EQ(failureText([&] { automation.attach(serverId); }),
              "No running instance of Test.Server");
}

TEST(BuiltInAutomation, EveryFailureToCreateIsAnAutomationErrorWithAText) {
    BuiltInAutomation automation;
    // An exception of another type is turned into an EAutomationError with its text after the
    // colon. A null result carries no reason, so that message ends at the identifier.
    automation.registerServer(
        QStringLiteral("Broken.Server"),
        []() -> std::shared_ptr<AutomationObject> { throw std::runtime_error("library missing"); });
    automation.registerServer(QStringLiteral("Empty.Server"), [] { return nullptr; });

    EXPECT_EQ(failureText([&] { automation.create(QStringLiteral("Word.Basic")); }),
              "No automation server is registered as Word.Basic");
    EXPECT_EQ(failureText([&] { automation.create(QStringLiteral("Broken.Server")); }),
              "Cannot start Broken.Server: library missing");
    EXPECT_EQ(failureText([&] { automation.create(QStringLiteral("Empty.Server")); }),
              "Cannot start Empty.Server");
    // The expected text is not "Cannot start", so attaching does not run the start callback.
    EXPECT_EQ(failureText([&] { automation.attach(QStringLiteral("Broken.Server")); }),
              "No running instance of Broken.Server");
}

TEST(BuiltInAutomation, AServerThatKeepsRunningByItselfIsAttachedThroughItsOwnAttach) {
    BuiltInAutomation automation;
    const auto keptRunning = std::make_shared<IdleServer>();
    bool running = false;
    automation.registerServer(
        serverId, [] { return std::make_shared<IdleServer>(); },
        [&]() -> std::shared_ptr<AutomationObject> {
            if (!running)
                throw EAutomationError("Test.Server is not running");
            return keptRunning;
        });

    EXPECT_EQ(failureText([&] { automation.attach(serverId); }), "Test.Server is not running");
    running = true;
    // The created object is dropped at once and is not keptRunning, so the pointer compared next
    // can come only from the attach callback.
    automation.create(serverId).reset();
    EXPECT_EQ(automation.attach(serverId), keptRunning);
}
