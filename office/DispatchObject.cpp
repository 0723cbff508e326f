/*
 * Looks up members by case-folded name in two tables, one for methods and one for property writes,
 * and runs the function stored there. Because the tables are separate, one name can be both a
 * method and a writable property. The helpers in DispatchArguments are meant for the bodies of
 * those functions, and failures are reported through throwAutomationError.
 */
#include "office/DispatchObject.h"

#include <utility>

namespace {

// Registration and lookup must both go through this, or a name such as "Cells" would not be found
// as "cells".
QString key(const QString& name) {
    return name.toCaseFolded();
}

} // namespace

void throwAutomationError(const QString& member, const QString& reason) {
    throw EAutomationError((member + QStringLiteral(": ") + reason).toStdString());
}

DispatchObject::DispatchObject(QString typeName, std::shared_ptr<void> keepAlive)
    : typeName_(std::move(typeName)), keepAlive_(std::move(keepAlive)) {}

DispatchObject& DispatchObject::method(const QString& name, Method method) {
    // Registering a name again, in whatever letter case, replaces the earlier function.
    methods_.insert_or_assign(key(name), std::move(method));
    return *this;
}

DispatchObject& DispatchObject::property(const QString& name, PropertyWrite write) {
    properties_.insert_or_assign(key(name), std::move(write));
    return *this;
}

const DispatchObject::Method& DispatchObject::findMethod(const QString& member) const {
    const auto found = methods_.find(key(member));
    if (found == methods_.end())
        throwAutomationError(member, typeName_ + QStringLiteral(" has no such method"));
    return found->second;
}

std::shared_ptr<AutomationObject>
DispatchObject::callForObject(const QString& member, const AutomationArguments& arguments) {
    // The member runs before its result is tested, so its effects remain even when the missing
    // object is reported as an error.
    std::shared_ptr<AutomationObject> result = findMethod(member)(arguments);
    if (!result)
        throwAutomationError(member, QStringLiteral("returns no object"));
    return result;
}

void DispatchObject::call(const QString& member, const AutomationArguments& arguments) {
    // A returned object is dropped here, and released if nobody else holds it.
    findMethod(member)(arguments);
}

void DispatchObject::setProperty(const QString& name, const AutomationArguments& indices,
                                 const AutomationValue& value) {
    const auto found = properties_.find(key(name));
    if (found == properties_.end())
        throwAutomationError(name, typeName_ + QStringLiteral(" has no such property"));
    found->second(indices, value);
}

namespace DispatchArguments {

void expectCount(const QString& member, const AutomationArguments& arguments, std::size_t count) {
    if (arguments.size() != count)
        throwAutomationError(
            member, QStringLiteral("takes %1 arguments, not %2").arg(count).arg(arguments.size()));
}

int integer(const QString& member, const AutomationArguments& arguments, std::size_t index) {
    // Only an int counts: a bool or a text holding digits is refused. Check the count with
    // expectCount first, so that index lies within the arguments.
    if (const auto* number = std::get_if<int>(&arguments.at(index)))
        return *number;
    // Positions are reported from 1, so index 0 is named argument 1.
    throwAutomationError(member, QStringLiteral("argument %1 is not a number").arg(index + 1));
}

bool boolean(const QString& member, const AutomationValue& value) {
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag;
    throwAutomationError(member, QStringLiteral("the value is not True or False"));
}

QString text(const AutomationValue& value) {
    if (const auto* string = std::get_if<QString>(&value))
        return *string;
    if (const auto* number = std::get_if<int>(&value))
        return QString::number(*number);
    // Reached when the value is neither text nor int; std::get throws if it is not a bool either.
    return std::get<bool>(value) ? QStringLiteral("WAHR") : QStringLiteral("FALSCH");
}

} // namespace DispatchArguments
