#pragma once

#include "platform/SerialPorts.h"

class FakeSerialPorts final : public SerialPorts {};
