/*
 * Turns an operator's broker address into its parts, or into a German sentence saying why it can't
 * be used. Parsing checks one thing after another and stops at the first that fails, so the caller
 * gets either a complete address or one reason. The race name is tested last among the text parts
 * because it ends up inside MQTT topics.
 */
#include "broker/BrokerAddress.h"

#include <QUrl>

namespace {

// ASCII only, 1 to 100 characters: "cup-2" passes, while "a/b", "a+b", "a#" and any umlaut fail.
bool isRaceName(const QString& name) {
    if (name.isEmpty() || name.size() > 100)
        return false;
    for (const QChar c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'.';
        if (!plain)
            return false;
    }
    return true;
}

ParsedBrokerAddress refused(const QString& text, const QString& why) {
    return {std::nullopt, QStringLiteral("MQTT-Adresse „%1“ nicht verstanden: %2").arg(text, why)};
}

} // namespace

// An IPv6 host gets brackets to keep its colons apart from the port: "::1" and 1883 give
// "[::1]:1883".
QString BrokerAddress::server() const {
    return (host.contains(u':') ? u'[' + host + u']' : host) + u':' + QString::number(port);
}

ParsedBrokerAddress ParseBrokerAddress(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"mqtt" && scheme != u"mqtts"))
        return refused(text, QStringLiteral("erwartet wie mqtt://rechner:1883/rennen"));
    if (url.host().isEmpty())
        return refused(text, QStringLiteral("der Rechner des Brokers fehlt"));
    if (!url.password().isEmpty())
        return refused(text,
                       QStringLiteral("das Passwort gehört in den Schlüsselbund, nicht in die "
                                      "Adresse"));
    if (url.hasQuery() || url.hasFragment())
        return refused(text, QStringLiteral("nach dem Namen des Rennens darf nichts folgen"));
    // Decoded before the check, so an escaped slash as in "a%2Fb" is refused like a plain one.
    QString race = url.path(QUrl::FullyDecoded);
    if (race.startsWith(u'/'))
        race.remove(0, 1);
    if (!isRaceName(race))
        return refused(text, QStringLiteral("der Name des Rennens (nach dem Schrägstrich) darf nur "
                                            "Buchstaben, Ziffern, „-“, „_“ und „.“ enthalten"));
    BrokerAddress address;
    address.tls = scheme == u"mqtts";
    address.host = url.host(QUrl::FullyDecoded);
    address.port = url.port(address.tls ? 8883 : 1883);
    if (address.port <= 0)
        return refused(text, QStringLiteral("keine gültige Portnummer"));
    address.user = url.userName(QUrl::FullyDecoded);
    address.race = race;
    return {address, {}};
}
