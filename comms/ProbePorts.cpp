/*
 * Probes in ascending order, so the last port found sets the upper half: COM1 and COM3 give
 * 0x00030005.
 */
#include "comms/ProbePorts.h"

#include "platform/SerialPorts.h"

std::uint32_t ProbePorts(SerialPorts& ports) {
    std::uint32_t availablePorts = 0;
    for (std::uint32_t port = 1; port <= 16; ++port)
        if (ports.probe(static_cast<int>(port)))
            availablePorts = (availablePorts & 0xFFFFu) | 1u << (port - 1) | port << 16;
    return availablePorts;
}
