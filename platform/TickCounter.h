#pragma once

#include <cstdint>

// The system's millisecond tick counter: unsigned 32 bits, wrapping after about
// 49.7 days. Run times are differences of two readings taken modulo 2^32.
class TickCounter {
public:
    virtual ~TickCounter() = default;
    virtual std::uint32_t now() const = 0;
};

// Milliseconds since boot (suspend included), cut to 32 bits so that it wraps
// exactly like the counter the run arithmetic was designed for.
class SystemTickCounter final : public TickCounter {
public:
    std::uint32_t now() const override;
};

// Run time between two tick readings: the difference modulo 2^32, read as signed.
constexpr std::int32_t tickDifference(std::uint32_t later, std::uint32_t earlier) {
    return static_cast<std::int32_t>(later - earlier);
}
