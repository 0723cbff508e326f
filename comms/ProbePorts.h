#pragma once

#include <cstdint>

class SerialPorts;

// Which of COM1 to COM16 are present: bit n - 1 is set for COMn, and the upper 16
// bits hold the highest number found; 0 when none is. The settings dialog offers
// exactly these ports.
std::uint32_t ProbePorts(SerialPorts& ports);
