// Finds the gadget's exchange windows and reads what they hold.
#pragma once

#include <optional>

#include "diru/next_order.h"

namespace diru {

// The first group's three values; nullopt when the gadget or its windows are not there.
std::optional<PublishedValues> ReadPublishedValues();

}  // namespace diru
