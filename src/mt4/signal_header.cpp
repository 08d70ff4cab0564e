/*
 * Cuts a header text, in the form SignalHeaderText builds, into three lines and a mark, and gives
 * the colour for the mark's digit. A fourth line "1▲" becomes markKind 1 and mark "▲".
 */
#include "mt4/signal_header.h"

SignalHeader ParseSignalHeader(std::string_view text) {
    SignalHeader header;
    std::string fourth;
    for (int line = 0; line < 4; ++line) {
        const size_t end = text.find('\n');
        // Without a further "\n", end is npos and the piece is the whole rest.
        std::string_view piece = text.substr(0, end);
        (line < 3 ? header.lines[line] : fourth) = std::string(piece);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    if (!fourth.empty()) {
        const char digit = fourth.front();
        header.markKind = digit >= '0' && digit <= '9' ? digit - '0' : 0;
        // The first byte is cut off even when it is not a digit.
        header.mark = fourth.substr(1);
    }
    return header;
}

uint32_t SignalMarkColour(int markKind) {
    switch (markKind) {
        case 0:
            return 0x008080FF;  // RGB(255, 128, 128)
        case 1:
            return 0x00FF8080;  // RGB(128, 128, 255)
        case 2:
            return 0x0080FF80;  // RGB(128, 255, 128)
        default:
            return 0x00000000;
    }
}
