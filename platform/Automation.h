#pragma once

#include "platform/Errors.h"

#include <QString>
#include <memory>
#include <variant>
#include <vector>

// A failed late-bound call: the text names the member and the server's reason.
class EAutomationError : public KronaltError {
public:
    using KronaltError::KronaltError;
};

// One argument of a late-bound call, or the value written to a property.
using AutomationValue = std::variant<QString, int, bool>;
using AutomationArguments = std::vector<AutomationValue>;

// An object of an automation server, reached by member names at run time, the way
// the exports drive a word processor or a spreadsheet. Every failure is thrown as
// EAutomationError. Releasing the last reference releases the object; a server
// may act on that (save, show, quit).
class AutomationObject {
public:
    virtual ~AutomationObject() = default;

    // Calls a member and takes its result, an object of the same server.
    virtual std::shared_ptr<AutomationObject>
    callForObject(const QString& member, const AutomationArguments& arguments = {}) = 0;
    // Calls a member whose result is not used.
    virtual void call(const QString& member, const AutomationArguments& arguments = {}) = 0;
    // Writes a property; `indices` are the property's own arguments, as the row and
    // column of "Cells".
    virtual void setProperty(const QString& name, const AutomationArguments& indices,
                             const AutomationValue& value) = 0;
};

// Finds automation servers by their programmatic identifier ("Word.Basic").
class Automation {
public:
    virtual ~Automation() = default;

    // Starts a new instance of the server; throws when there is none to start.
    virtual std::shared_ptr<AutomationObject> create(const QString& programmaticId) = 0;
    // Attaches to an instance that is already running; throws when none is.
    virtual std::shared_ptr<AutomationObject> attach(const QString& programmaticId) = 0;
};
