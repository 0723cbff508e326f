#pragma once

#include "platform/ModuleInterface.h"

#include <QString>

// An interface of the tests' own, so that the loader is tested without any feature's
// libraries. The module built with another id stands for one built against another
// version of this header.
#ifndef KRONALT_GREETING_ID
#define KRONALT_GREETING_ID "de.kronalt.test.Greeting/1"
#endif

class Greeting {
public:
    virtual ~Greeting() = default;
    virtual QString greet(const QString& name) const = 0;
};

struct GreetingModule {
    KRONALT_MODULE_INTERFACE(GreetingModule, "kronalt-greeting", KRONALT_GREETING_ID);
    // `calls` counts the factory's calls, so a test sees whether it ran.
    using Factory = Greeting*(int* calls);
};

// Declared like GreetingModule's neighbour in the same file, but no module exports it.
struct FarewellModule {
    KRONALT_MODULE_INTERFACE(FarewellModule, "kronalt-greeting", "de.kronalt.test.Farewell/1");
    using Factory = Greeting*(int* calls);
};
