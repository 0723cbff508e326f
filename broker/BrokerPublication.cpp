#include "broker/BrokerPublication.h"

#include "broker/BrokerAddress.h"
#include "broker/MqttPublisher.h"

namespace {

// An address that is none publishes nothing and says why; the protocol itself is
// untouched, and the next start with a corrected address publishes what comes then.
class UnusableAddress final : public BrokerPublication {
public:
    explicit UnusableAddress(QString why) : why_(std::move(why)) {}
    void publishLine(const QString&) override {}
    void publishResults(const QByteArray&) override {}
    QString statusText() const override { return why_; }
    bool reached() const override { return false; }
    qint64 lastSequence() const override { return 0; }

private:
    QString why_;
};

} // namespace

std::unique_ptr<BrokerPublication> CreateBrokerPublication(BrokerPublicationSetup setup) {
    ParsedBrokerAddress parsed = ParseBrokerAddress(setup.address);
    if (!parsed.address)
        return std::make_unique<UnusableAddress>(QStringLiteral("MQTT: ") + parsed.error);
    return std::make_unique<MqttPublisher>(*std::move(parsed.address), std::move(setup));
}
