// Character boundaries in code page 932 text, where a trail byte can look like a lead byte or
// like ASCII ("ス" is 0x83 0x58, "X" is 0x58), so only a walk from the start can tell.
#pragma once

#include <cstddef>
#include <string_view>

// True when byte `position` begins a character; true at the end of the text.
bool BeginsCharacter(std::string_view text, size_t position);
