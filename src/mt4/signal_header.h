// The newest signal's header as the signal pane shows it: three lines of large text and a
// coloured mark for the kind of signal over the start of the second line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct SignalHeader {
    std::array<std::string, 3> lines;
    std::string mark;  // the symbol, drawn in the colour of `markKind`
    int markKind = 0;  // the digit before the symbol; 0 when missing or not a digit
};

// Splits the header text (four lines at "\n"; the fourth is a digit and the symbol). Missing
// lines are empty.
SignalHeader ParseSignalHeader(std::string_view text);

// The mark's colour as 0x00BBGGRR: 0 light red, 1 light blue, 2 light green, others black.
uint32_t SignalMarkColour(int markKind);
