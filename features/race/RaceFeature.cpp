#include "features/race/RaceFeature.h"

#include "feature/FeatureContext.h"
#include "features/race/CorrectionCommands.h"
#include "features/race/RaceCommands.h"
#include "features/race/RaceMenu.h"
#include "platform/ApplicationLocation.h"
#include "platform/TickCounter.h"
#include "platform/WallClock.h"
#include "protocol/ProtocolFeed.h"
#include "race/OpenRace.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

// A line below the protocol, hidden while it has nothing to say.
QLabel* addStatusLine(FeatureContext& context, const QString& objectName) {
    auto* const line = new QLabel(&context.window);
    line->setObjectName(objectName);
    line->setWordWrap(true);
    line->setTextFormat(Qt::PlainText);
    line->setVisible(false);
    context.controls.statusLines().addWidget(line);
    return line;
}

} // namespace

RaceFeature::RaceFeature(FeatureContext& context)
    : menu_(BuildRaceMenu(context.controls.topBar(), context.controls.abortRun())),
      recordStatus_(addStatusLine(context, QStringLiteral("raceRecordStatus"))),
      protocolNote_(addStatusLine(context, QStringLiteral("raceProtocolNote"))),
      commands_(std::make_unique<RaceCommands>(context.window, menu_, context.race, context.run,
                                               context.protocol,
                                               context.platform.location.documentsFolder())),
      corrections_(std::make_unique<CorrectionCommands>(context.window, menu_, context.controls,
                                                        context.pane, context.race, context.run,
                                                        context.protocol)) {
    context.feed.setRecorder(
        [&race = context.race, &platform = context.platform](const QString& line) {
            race.record(line, platform.tickCounter.now(), platform.wallClock.now());
        });
    // Ranked once per reading of the protocol, for everyone who shows the race.
    connect(&context.feed, &ProtocolFeed::parsed, &context.race, &OpenRace::protocolParsed);
    // Shown only while times are not in the race file: red, as a backup that fails.
    recordStatus_->setAutoFillBackground(true);
    QPalette alarm = recordStatus_->palette();
    alarm.setColor(QPalette::Window, Qt::red);
    alarm.setColor(QPalette::WindowText, Qt::white);
    recordStatus_->setPalette(alarm);
    connect(&context.race, &OpenRace::recordProblemChanged, this, [this](const QString& problem) {
        recordStatus_->setText(
            QStringLiteral("Die Zeiten warten im Speicher auf die Renndatei: %1").arg(problem));
        recordStatus_->setVisible(!problem.isEmpty());
    });
    // Quiet: nothing is lost, the operator only learns why the protocol lacks the race.
    connect(&context.race, &OpenRace::protocolNoteChanged, this, [this](const QString& note) {
        protocolNote_->setText(note);
        protocolNote_->setVisible(!note.isEmpty());
    });
}

// Goes before the run controller, whose start list it takes back.
RaceFeature::~RaceFeature() = default;
