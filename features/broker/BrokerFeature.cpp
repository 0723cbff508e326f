/*
 * Publishes the open race through a broker link that exists only between start() and finish(), and
 * only if the settings name a broker. The status label and the connections to the standings are
 * made earlier, in the constructor, so showRaceResults() has to cope with a missing link.
 */
#include "features/broker/BrokerFeature.h"

#include "broker/BrokerModule.h"
#include "feature/FeatureContext.h"
#include "features/broker/BrokerLink.h"
#include "live/LiveJson.h"
#include "live/LiveRaceResults.h"
#include "platform/ApplicationLocation.h"
#include "platform/Platform.h"
#include "race/OpenRace.h"
#include "race/ranking/RaceStandings.h"
#include "settings/ObservableSettings.h"
#include "timing/RunController.h"

#include <QBoxLayout>
#include <QLabel>

BrokerFeature::BrokerFeature(FeatureContext& context)
    : context_(context), status_(new QLabel(&context.window)) {
    status_->setObjectName(QStringLiteral("brokerStatus"));
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    status_->setAutoFillBackground(true);
    // Stays hidden until a BrokerLink shows it; the link's destructor hides it again.
    status_->setVisible(false);
    context.controls.statusLines().addWidget(status_);
    connect(&context.race.standings(), &RaceStandings::categoriesChanged, this,
            [this] { showRaceResults(); });
    connect(&context.race.standings(), &RaceStandings::rankingChanged, this,
            [this] { showRaceResults(); });
}

// Defined here, where BrokerLink is a complete type, as the unique_ptr member needs to delete it.
BrokerFeature::~BrokerFeature() = default;

void BrokerFeature::start() {
    const Settings& settings = context_.settings.current();
    // An address of blanks alone counts as none. It is read only here, so a broker entered later
    // has no effect until start() runs again.
    if (settings.MqttBroker.trimmed().isEmpty())
        return;
    const ApplicationLocation& location = context_.platform.location;
    const auto lineMessage = [](qint64 seq, const QString& line) {
        return ProtocolLineMessage(static_cast<LiveSequence>(seq), line);
    };
    // The module is loaded inside this factory, which the link calls while it is being
    // constructed. statusChanged stays empty because the link fills it in before that call.
    link_ = std::make_unique<BrokerLink>(
        [&modules = context_.platform.modules](const BrokerPublicationSetup& setup) {
            return BrokerModule::LoadPublication(modules, setup);
        },
        BrokerPublicationSetup{.address = settings.MqttBroker,
                               .caFile = settings.MqttCaFile,
                               .outboxFolder = location.dataFolder(),
                               .lineMessage = lineMessage,
                               .secrets = nullptr,
                               .statusChanged = {}},
        context_.run.model(), context_.platform.tickCounter, settings, context_.feed, *status_);
    // Changes of the standings before this point found no link and were dropped, so the current
    // results are handed over once.
    showRaceResults();
}

void BrokerFeature::finish() {
    link_.reset();
}

// The broker's subscribers see the open race's results, as the live page does.
void BrokerFeature::showRaceResults() {
    // No link before start(), after finish() or without a broker: the signal is then ignored.
    if (link_)
        link_->setRace(LiveRaceOf(context_.race.standings()));
}
