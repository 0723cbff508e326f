#include "platform/IpAddressText.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>

bool IsIpAddressText(const QString& text) {
    // inet_pton reads a C string: a text with a zero or beyond ASCII is no address.
    if (text.isEmpty() || text.contains(QChar(u'\0')) ||
        std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0x7F; }))
        return false;
    const QByteArray ascii = text.toLatin1();
    in6_addr buffer{};
    return inet_pton(AF_INET, ascii.constData(), &buffer) == 1 ||
           inet_pton(AF_INET6, ascii.constData(), &buffer) == 1;
}
