#pragma once

#include <QString>

// Whether the text is an IP address written out in full: four decimal numbers from 0
// to 255 joined by dots, or an IPv6 address in its usual forms. Host names, shortened
// forms such as "192.168.1" and surrounding spaces are not, so that the address the
// operator typed is exactly the one a server listens on, and the settings dialog and
// the server agree on it.
bool IsIpAddressText(const QString& text);
