#pragma once

#include "platform/Registry.h"

class FakeRegistry final : public Registry {};
