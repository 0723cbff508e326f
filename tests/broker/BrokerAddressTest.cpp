#include "broker/BrokerAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(BrokerAddressTest, ReadsWhatTheSettingHolds) {
    struct Case {
        const char* text;
        BrokerAddress expected;
    };
    const Case cases[] = {
        {"mqtt://rechner:1883/vereinsrennen-2026",
         {"rechner", 1883, false, "", "vereinsrennen-2026"}},
        {"mqtt://10.0.0.5/lauf_1.a", {"10.0.0.5", 1883, false, "", "lauf_1.a"}},
        {"mqtts://broker.example.org/rennen", {"broker.example.org", 8883, true, "", "rennen"}},
        {"MQTTS://zeit@broker:9000/rennen", {"broker", 9000, true, "zeit", "rennen"}},
        {"  mqtt://[::1]:1884/rennen ", {"::1", 1884, false, "", "rennen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedBrokerAddress parsed = ParseBrokerAddress(QString::fromUtf8(c.text));
        ASSERT_TRUE(parsed.address) << parsed.error.toStdString();
        EXPECT_EQ(*parsed.address, c.expected);
        EXPECT_TRUE(parsed.error.isEmpty());
    }
    const BrokerAddress address =
        *ParseBrokerAddress(QStringLiteral("mqtt://[::1]:1884/r")).address;
    EXPECT_EQ(address.server(), QStringLiteral("[::1]:1884"));
    EXPECT_EQ(address.protocolTopic(), QStringLiteral("kronalt/r/protocol"));
    EXPECT_EQ(address.resultsTopic(), QStringLiteral("kronalt/r/results"));
}

// A race name is one topic level of plain characters: no wildcard, no second level,
// no way into another race's topics.
TEST(BrokerAddressTest, RefusesWhatIsNoAddressAndSaysWhy) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"", "erwartet wie mqtt://rechner:1883/rennen"},
        {"http://rechner/rennen", "erwartet wie mqtt://rechner:1883/rennen"},
        {"rechner:1883/rennen", "erwartet wie mqtt://rechner:1883/rennen"},
        {"mqtt:///rennen", "der Rechner des Brokers fehlt"},
        {"mqtt://rechner:1883", "der Name des Rennens"},
        {"mqtt://rechner/", "der Name des Rennens"},
        {"mqtt://rechner/a/b", "der Name des Rennens"},
        {"mqtt://rechner/%23", "der Name des Rennens"},
        {"mqtt://rechner/a+b", "der Name des Rennens"},
        {"mqtt://rechner/l%C3%A4uft", "der Name des Rennens"},
        {"mqtt://rechner:99999/rennen", "erwartet wie"},
        {"mqtt://zeit:geheim@rechner/rennen", "das Passwort gehört in den Schlüsselbund"},
        {"mqtt://rechner/rennen?x=1", "nach dem Namen des Rennens darf nichts folgen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedBrokerAddress parsed = ParseBrokerAddress(QString::fromUtf8(c.text));
        EXPECT_FALSE(parsed.address);
        EXPECT_TRUE(parsed.error.startsWith(
            QStringLiteral("MQTT-Adresse „%1“ nicht verstanden: ").arg(QString::fromUtf8(c.text))))
            << parsed.error.toStdString();
        EXPECT_TRUE(parsed.error.contains(QString::fromUtf8(c.why))) << parsed.error.toStdString();
    }
}

} // namespace
