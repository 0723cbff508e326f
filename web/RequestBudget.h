#pragma once

#include <cstdint>

// The requests a client may make: up to `burst` at once, given back at `perSecond`.
// Time comes in from the caller, so the rule is tested without a clock.
class RequestBudget {
public:
    RequestBudget(int burst, int perSecond, std::int64_t nowMs);

    // Takes one request from the budget; false when it is spent.
    bool take(std::int64_t nowMs);

private:
    std::int64_t capacity_;
    std::int64_t perSecond_;
    // In thousandths of a request, so that a slow refill loses nothing to rounding.
    std::int64_t available_;
    std::int64_t lastMs_;
};
