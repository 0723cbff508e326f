/*
 * Runs a table of texts through IsIpAddressText: complete IPv4 and IPv6 addresses pass, while
 * names, ports, zones, spaces, leading zeros and full-width digits fail.
 */
#include "platform/IpAddressText.h"

#include <gtest/gtest.h>

TEST(IpAddressText, OnlyAddressesWrittenInFullAreAddresses) {
    const std::pair<const char16_t*, bool> cases[] = {
        {u"127.0.0.1", true},
        {u"192.168.178.20", true},
        {u"0.0.0.0", true},
        {u"::1", true},
        {u"fe80::1", true},
        {u"2001:db8::8a2e:370:7334", true},
        {u"::ffff:192.168.1.2", true},
        {u"", false},
        {u"localhost", false},
        {u"kronalt.local", false},
        {u"192.168.1", false},
        {u"192.168.1.256", false},
        {u"192.168.01.2", false},
        {u"1.2.3.4.5", false},
        {u" 192.168.1.2", false},
        {u"192.168.1.2 ", false},
        {u"192.168.1.2:8080", false},
        {u"fe80::1%eth0", false},
        {u"１２７.0.0.1", false},
        {u"http://192.168.1.2/", false},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(IsIpAddressText(QString::fromUtf16(text)), expected);
    }
    // Checked apart from the table, because fromUtf16 without a length stops at the first null
    // character. The text before the null would pass by itself, so the whole length has to be
    // looked at.
    EXPECT_FALSE(IsIpAddressText(QStringLiteral("127.0.0.1") + QChar(u'\0') + QStringLiteral("x")));
}
