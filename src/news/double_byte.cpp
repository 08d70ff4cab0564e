/*
 * Steps one or two bytes at a time and checks whether a step lands exactly on the position.
 */
#include "news/double_byte.h"

#include "common/text.h"

bool BeginsCharacter(std::string_view text, size_t position) {
    if (position >= text.size()) {
        return true;
    }
    size_t at = 0;
    while (at < position) {
        at += text::IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
    }
    return at == position;
}
