#pragma once

#include "platform/Registry.h"

// One text file per key, in the form of a registry export.
class FileRegistry final : public Registry {};
