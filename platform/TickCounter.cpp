/*
 * Reads CLOCK_BOOTTIME in milliseconds and keeps the low 32 bits, so 4294967296 ms reads as 0.
 */
#include "platform/TickCounter.h"

#include <ctime>

std::uint32_t SystemTickCounter::now() const {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    const auto ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                    static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}
