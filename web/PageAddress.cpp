/*
 * Turns the address and port listened on into a URL that others can open. A wildcard address is
 * replaced by one picked from the machine's network interfaces, looked up anew at each call.
 */
#include "web/PageAddress.h"

#include <QNetworkInterface>

namespace {

QHostAddress reachableAddress() {
    QHostAddress ipv6;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.protocol() == QAbstractSocket::IPv4Protocol)
                return address;
            // Only remembered, not returned, since a later interface may still offer IPv4.
            // Link-local IPv6 is skipped because it needs a scope id that means something only on
            // this machine.
            if (ipv6.isNull() && !address.isLinkLocal())
                ipv6 = address;
        }
    }
    return ipv6.isNull() ? QHostAddress(QHostAddress::LocalHost) : ipv6;
}

} // namespace

QUrl PageAddress(const QHostAddress& listening, int port) {
    if (port <= 0)
        return {};
    // A null address, which an empty address text produces, counts as every address too.
    const bool everyAddress = listening.isNull() || listening == QHostAddress::Any ||
                              listening == QHostAddress::AnyIPv4 ||
                              listening == QHostAddress::AnyIPv6;
    const QHostAddress shown = everyAddress ? reachableAddress() : listening;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(shown.toString());
    url.setPort(port);
    url.setPath(QStringLiteral("/"));
    return url;
}
