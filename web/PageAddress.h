#pragma once

#include <QHostAddress>
#include <QUrl>

// The page's address for phones on the network: the listening address, or for "every
// address" the first one of this machine that others can reach (IPv4 before IPv6), the
// loopback only when there is none. Empty when nothing listens (port 0).
QUrl PageAddress(const QHostAddress& listening, int port);
