/*
 * Checks a request budget and the QR code image on plain values, without a server or a wait: the
 * first test supplies its own times, the second looks at single pixels.
 */
#include "web/RequestBudget.h"

#include "web/QrCode.h"

#include <gtest/gtest.h>

namespace {

// Each step: the time of a request and whether the budget grants it.
TEST(RequestBudgetTest, GrantsTheBurstThenWhatTheRateGivesBack) {
    const struct {
        const char* what;
        std::vector<std::pair<std::int64_t, bool>> requests;
    } cases[] = {
        {"burst spent", {{0, true}, {0, true}, {0, true}, {0, false}}},
        {"a request back after half a second",
         {{0, true}, {0, true}, {0, true}, {499, false}, {500, true}, {500, false}}},
        {"never more than the burst",
         {{0, true}, {100000, true}, {100000, true}, {100000, true}, {100000, false}}},
        {"a clock that goes back gives nothing",
         {{1000, true}, {1000, true}, {1000, true}, {0, false}, {1000, false}, {1500, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two requests a second means one comes back every 500 ms. In the last case the refusal at
        // 1000 shows that the step back to 0 must not count as elapsed time afterwards.
        RequestBudget budget(3, 2, c.requests.front().first);
        for (const auto& [time, granted] : c.requests)
            EXPECT_EQ(budget.take(time), granted) << time;
    }
}

TEST(QrCodeTest, AnAddressBecomesASquareCodeWithItsQuietZone) {
    const QImage image = QrCodeImage(QStringLiteral("http://192.168.178.20:8080/"), 3);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), image.height());
    EXPECT_EQ(image.width() % 3, 0);
    // Four light modules around the code, then the dark corner of a finder pattern.
    EXPECT_EQ(image.pixelColor(0, 0), Qt::white);
    // At 3 pixels a module the margin's last pixel is 11 and the code starts at 12.
    EXPECT_EQ(image.pixelColor(4 * 3 - 1, 4 * 3 - 1), Qt::white);
    EXPECT_EQ(image.pixelColor(4 * 3, 4 * 3), Qt::black);
    // More characters than the largest QR code can hold.
    EXPECT_TRUE(QrCodeImage(QString(8000, QLatin1Char('x')), 3).isNull());
}

} // namespace
