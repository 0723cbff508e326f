#pragma once

#include "platform/SerialPorts.h"

// Serial devices through termios and the modem-line ioctls.
class PosixSerialPorts final : public SerialPorts {};
