#include "protocol/format/RunStatus.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

// The texts are stored in protocols and race files: they read back to their status,
// and nothing else reads as one.
TEST(RunStatusTest, EachStatusHasOneTextThatReadsBack) {
    const std::pair<RunStatus, QString> cases[] = {
        {RunStatus::Dns, QStringLiteral("DNS")},
        {RunStatus::Dnf, QStringLiteral("DNF")},
        {RunStatus::Dsq, QStringLiteral("DSQ")},
    };
    for (const auto& [status, text] : cases) {
        EXPECT_EQ(RunStatusText(status), text);
        EXPECT_EQ(RunStatusOfText(text), status) << text.toStdString();
    }
    for (const QString& text : {QString(), QStringLiteral("dnf"), QStringLiteral("DNF "),
                                QStringLiteral("OK"), QStringLiteral("DS")})
        EXPECT_EQ(RunStatusOfText(text), std::nullopt) << text.toStdString();
}

} // namespace
