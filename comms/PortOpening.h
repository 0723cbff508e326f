#pragma once

#include "platform/serial/SerialOpenFailure.h"

#include <optional>

class SerialPorts;
class TComPort;

// Opens the port with its current settings. When that fails, the port stays closed
// and the result says why in the operator's words: the device, the cause and what
// to do, for the start-up's quiet hint as for the settings dialog's error report.
std::optional<SerialOpenFailure> OpenExplained(TComPort& ComPort, SerialPorts& ports);
