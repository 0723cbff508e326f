#include "timing/RunRecovery.h"

#include "platform/TickCounter.h"
#include "platform/WallClock.h"
#include "protocol/format/ProtocolLines.h"
#include "protocol/format/ProtocolRuns.h"
#include "settings/SettingsKeyWriter.h"
#include "settings/StampTime.h"
#include "timing/RunController.h"
#include "timing/RunProtocol.h"
#include "timing/TFormTimer.h"

#include <QApplication>
#include <QMessageBox>
#include <QSpinBox>
#include <cmath>
#include <limits>

namespace {

constexpr double millisecondsPerDay = 86400000.0;

} // namespace

std::optional<std::int64_t> ElapsedMilliseconds(double now, double stamp) {
    // rint rounds an exact half to the even neighbour in the default rounding mode.
    const double elapsed = std::rint(std::fabs(now - stamp) * millisecondsPerDay);
    // 2^63 itself is not representable in a signed 64-bit count.
    constexpr double beyondInt64 = 9223372036854775808.0;
    if (!(elapsed < beyondInt64))
        return std::nullopt; // also a NaN
    return static_cast<std::int64_t>(elapsed);
}

std::uint32_t ResumeStartTick(std::uint32_t ticksNow, std::int64_t elapsed) {
    return ticksNow - static_cast<std::uint32_t>(static_cast<std::uint64_t>(elapsed));
}

std::optional<ProtocolRun> InterruptedRun(const QStringList& protocolLines) {
    ProtocolReading reading = ReadProtocolRuns(protocolLines);
    if (reading.runs.empty())
        return std::nullopt;
    ProtocolRun& last = reading.runs.back();
    if (last.finished() || !last.startTimeOfDay)
        return std::nullopt;
    return std::move(last);
}

QString InterruptedRunText(const ProtocolRun& run) {
    QString text = QStringLiteral("Lauf");
    if (run.number)
        text += QStringLiteral(" Nr. %1").arg(*run.number);
    if (!run.name.isEmpty())
        text += u' ' + run.name;
    return text + QStringLiteral(", Start ") +
           ProtocolLines::TimeOfDay(*run.startTimeOfDay).trimmed();
}

RunRecovery::RunRecovery(QWidget* window, RunController& controller, const RunProtocol& protocol,
                         const TickCounter& ticks, const WallClock& wallClock,
                         const SettingsKeyWriter& settingsKey, const Settings& settings)
    : QObject(window), window_(window), controller_(controller), protocol_(protocol), ticks_(ticks),
      wallClock_(wallClock), settingsKey_(settingsKey),
      formTimer_(new TFormTimer(ticks, settings, window)) {}

void RunRecovery::sbRetClick() {
    const std::optional<double> stamp = settingsKey_.stampTime();
    if (!stamp || *stamp == 0.0)
        return; // no run was left open
    // The wall clock first, then the counter, so the time between them counts for the run.
    const double now = DateTimeToOleDate(wallClock_.now());
    const std::optional<std::int64_t> elapsed = ElapsedMilliseconds(now, *stamp);
    if (!elapsed)
        return;
    if (*elapsed > MaxResumableMilliseconds) {
        // Beyond what the display can show; the stamp stays, nothing is lost by asking.
        QMessageBox::information(window_, QApplication::applicationDisplayName(),
                                 TooOldToResumeText(*elapsed));
        return;
    }
    const std::uint32_t resumeStartTick = ResumeStartTick(ticks_.now(), *elapsed);
    formTimer_->setResumeStartTick(resumeStartTick);
    // The protocol knows the run and how many splits it took before the program ended.
    const std::optional<ProtocolRun> run = InterruptedRun(protocol_.lines());
    if (run)
        formTimer_->showRun(InterruptedRunText(*run), static_cast<int>(run->splits.size()));
    else
        formTimer_->showRun(QString(), std::nullopt);
    if (formTimer_->exec() != QDialog::Accepted)
        return; // refused: the stamp stays, so the run can still be resumed later
    controller_.ResumeRun(resumeStartTick, formTimer_->seLaps->value());
}

QString TooOldToResumeText(std::int64_t elapsedMilliseconds) {
    const std::int64_t hours = elapsedMilliseconds / 3'600'000;
    return QStringLiteral("Der gespeicherte Start liegt %1 Tage und %2 Stunden zurück.\n"
                          "Ein Lauf über 99 Stunden kann nicht fortgesetzt werden.")
        .arg(hours / 24)
        .arg(hours % 24);
}

QString RunRecovery::resumableRunNotice() const {
    const std::optional<ProtocolRun> run = InterruptedRun(protocol_.lines());
    return (run ? InterruptedRunText(*run) : QStringLiteral("Ein unterbrochener Lauf")) +
           QStringLiteral(" kann fortgesetzt werden: Erneuern timer (Uhr-Symbol, Alt+D)");
}
