#pragma once

#include <cstdint>

// The bit rate of a terminal device in bits per second, any rate the driver
// accepts, not only those termios has names for (14400, 28800, 56000, ...).
// Both return 0 or an errno; a rate of 0 (which would hang up the line) is EINVAL.
int setLineSpeed(int fd, std::uint32_t bitsPerSecond);
int readLineSpeed(int fd, std::uint32_t& bitsPerSecond);
