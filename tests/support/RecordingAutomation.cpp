/*
 * Turns each automation call into one line of text in a shared log and throws where a test asked
 * for a failure. The factory's create and attach hand out recording objects, whose calls hand out
 * further ones, and all of them hold the same state. Entries therefore keep the order of the calls
 * across objects, and a failure prefix set later also affects objects already handed out.
 */
#include "support/RecordingAutomation.h"

#include <utility>

// Held by shared_ptr, so an object that outlives its factory can still log its release.
struct RecordingAutomation::State {
    QStringList log;
    QStringList failingPrefixes;

    // Logs the entry, then throws when a test asked for it to fail.
    void record(const QString& entry) {
        log.append(entry);
        for (const QString& prefix : std::as_const(failingPrefixes))
            if (entry.startsWith(prefix))
                throw EAutomationError("Automation call failed: " + entry.toStdString());
    }
};

namespace {

QString formatValue(const AutomationValue& value) {
    if (const auto* text = std::get_if<QString>(&value))
        return QLatin1Char('"') + *text + QLatin1Char('"');
    if (const auto* number = std::get_if<int>(&value))
        return QString::number(*number);
    return std::get<bool>(value) ? QStringLiteral("true") : QStringLiteral("false");
}

// An empty list still gives "()", which tells a call from a property set without indices.
QString formatArguments(const AutomationArguments& arguments) {
    QStringList parts;
    for (const AutomationValue& argument : arguments)
        parts.append(formatValue(argument));
    return QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

class RecordingObject final : public AutomationObject {
public:
    RecordingObject(std::shared_ptr<RecordingAutomation::State> state, QString name, bool logsRelease)
        : state_(std::move(state)), name_(std::move(name)), logsRelease_(logsRelease) {}
    RecordingObject(const RecordingObject&) = delete;
    RecordingObject& operator=(const RecordingObject&) = delete;

    ~RecordingObject() override {
        // Appends directly instead of through record(), which may throw: an exception leaving a
        // destructor ends the program.
        if (logsRelease_)
            state_->log.append(QStringLiteral("release ") + name_);
    }

    std::shared_ptr<AutomationObject> callForObject(const QString& member,
                                                    const AutomationArguments& arguments) override {
        state_->record(name_ + QLatin1Char('.') + member + formatArguments(arguments));
        // The new object carries only the member's name, not the path to it, and its end is not
        // logged.
        return std::make_shared<RecordingObject>(state_, member, false);
    }

    void call(const QString& member, const AutomationArguments& arguments) override {
        state_->record(name_ + QLatin1Char('.') + member + formatArguments(arguments));
    }

    void setProperty(const QString& name, const AutomationArguments& indices,
                     const AutomationValue& value) override {
        // With name "Cells", indices 1 and 2 and value "Nr.", the entry ends in Cells(1, 2) =
        // "Nr.".
        const QString target = indices.empty() ? name : name + formatArguments(indices);
        state_->record(name_ + QLatin1Char('.') + target + QStringLiteral(" = ") + formatValue(value));
    }

private:
    const std::shared_ptr<RecordingAutomation::State> state_;
    const QString name_;
    const bool logsRelease_;
};

} // namespace

RecordingAutomation::RecordingAutomation() : state_(std::make_shared<State>()) {}

void RecordingAutomation::failWhen(const QString& entryPrefix) {
    // Prefixes add up and stay in force; clearLog() leaves them alone.
    state_->failingPrefixes.append(entryPrefix);
}

QStringList RecordingAutomation::log() const { return state_->log; }

void RecordingAutomation::clearLog() { state_->log.clear(); }

std::shared_ptr<AutomationObject> RecordingAutomation::create(const QString& programmaticId) {
    // Recording comes first, so an attempt at an unavailable server is in the log too.
    state_->record(QStringLiteral("create ") + programmaticId);
    if (!available.contains(programmaticId))
        throw EAutomationError("Cannot create automation object " + programmaticId.toStdString());
    return std::make_shared<RecordingObject>(state_, programmaticId, true);
}

std::shared_ptr<AutomationObject> RecordingAutomation::attach(const QString& programmaticId) {
    state_->record(QStringLiteral("attach ") + programmaticId);
    if (!running.contains(programmaticId))
        throw EAutomationError("No running automation object " + programmaticId.toStdString());
    return std::make_shared<RecordingObject>(state_, programmaticId, true);
}
