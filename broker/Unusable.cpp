#include "broker/BrokerPublication.h"
#include "broker/BrokerSubscription.h"

namespace {

// An address that is none, or a module that is missing: nothing is published or
// read, and the status line says why; the protocol itself is untouched.
class UnusablePublication final : public BrokerPublication {
public:
    explicit UnusablePublication(QString why) : why_(std::move(why)) {}
    void publishLine(const QString&) override {}
    void publishResults(const QByteArray&) override {}
    QString statusText() const override { return why_; }
    bool reached() const override { return false; }
    qint64 lastSequence() const override { return 0; }

private:
    QString why_;
};

class UnusableSubscription final : public BrokerSubscription {
public:
    explicit UnusableSubscription(QString why) : why_(std::move(why)) {}
    QString statusText() const override { return why_; }
    bool reached() const override { return false; }

private:
    QString why_;
};

} // namespace

std::unique_ptr<BrokerPublication> CreateUnusablePublication(QString why) {
    return std::make_unique<UnusablePublication>(std::move(why));
}

std::unique_ptr<BrokerSubscription> CreateUnusableSubscription(QString why) {
    return std::make_unique<UnusableSubscription>(std::move(why));
}
