#pragma once

#include "platform/Automation.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

// An automation object of a built-in server, made of tables of members: the server
// registers what each of its objects understands, and this class does the late-bound
// part, finding a member by name without regard to letter case and refusing names
// and argument lists it does not know. `keepAlive` is held as long as the object is:
// the server's hook for noticing when the last object of a connection is released.
class DispatchObject final : public AutomationObject {
public:
    // A member call; returns the result object, or nullptr for a member without one.
    using Method = std::function<std::shared_ptr<AutomationObject>(const AutomationArguments&)>;
    using PropertyWrite =
        std::function<void(const AutomationArguments& indices, const AutomationValue& value)>;

    DispatchObject(QString typeName, std::shared_ptr<void> keepAlive);

    DispatchObject& method(const QString& name, Method method);
    DispatchObject& property(const QString& name, PropertyWrite write);

    std::shared_ptr<AutomationObject> callForObject(const QString& member,
                                                    const AutomationArguments& arguments) override;
    void call(const QString& member, const AutomationArguments& arguments) override;
    void setProperty(const QString& name, const AutomationArguments& indices,
                     const AutomationValue& value) override;

private:
    const Method& findMethod(const QString& member) const;

    const QString typeName_;
    const std::shared_ptr<void> keepAlive_;
    std::map<QString, Method> methods_;
    std::map<QString, PropertyWrite> properties_;
};

// Argument checks for the members' bodies; each throws EAutomationError naming the member.
namespace DispatchArguments {
void expectCount(const QString& member, const AutomationArguments& arguments, std::size_t count);
int integer(const QString& member, const AutomationArguments& arguments, std::size_t index);
bool boolean(const QString& member, const AutomationValue& value);
// Any value as the text a cell shows for it.
QString text(const AutomationValue& value);
} // namespace DispatchArguments

// Throws EAutomationError "member: reason".
[[noreturn]] void throwAutomationError(const QString& member, const QString& reason);
