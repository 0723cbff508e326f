// The tests' module (see GreetingModule.h).
#include "GreetingModule.h"

#include <memory>

namespace {

class Hello final : public Greeting {
public:
    QString greet(const QString& name) const override { return QStringLiteral("Hallo ") + name; }
};

// Counts the call before making the object; release hands ownership to the caller as a raw
// pointer.
Greeting* CreateGreeting(int* calls) {
    ++*calls;
    return std::make_unique<Hello>().release();
}

} // namespace

KRONALT_MODULE_FACTORY(GreetingModule, CreateGreeting)
