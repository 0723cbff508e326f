/*
 * Refills lazily: each take first credits the time since the last one, then spends a request if a
 * whole one is there.
 */
#include "web/RequestBudget.h"

#include <algorithm>

namespace {
constexpr std::int64_t unit = 1000;
}

RequestBudget::RequestBudget(int burst, int perSecond, std::int64_t nowMs)
    : capacity_(std::int64_t{burst} * unit), perSecond_(perSecond), available_(capacity_),
      lastMs_(nowMs) {}

bool RequestBudget::take(std::int64_t nowMs) {
    // A clock that went back gives nothing, and never takes anything either.
    const std::int64_t elapsed = std::max<std::int64_t>(0, nowMs - lastMs_);
    lastMs_ = std::max(lastMs_, nowMs);
    // Milliseconds times requests per second are already thousandths: 250 ms at 10 per second add
    // 2500, two and a half requests.
    available_ = std::min(capacity_, available_ + elapsed * perSecond_);
    if (available_ < unit)
        return false;
    available_ -= unit;
    return true;
}
