/*
 * Tells a feed body from markup by its first characters and from a cut transfer by its last one.
 */
#include "net/feed_body.h"

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool IsWebPage(std::string_view body) {
    if (body.starts_with(kUtf8ByteOrderMark)) {
        body.remove_prefix(kUtf8ByteOrderMark.size());
    }
    const size_t start = body.find_first_not_of(" \t\r\n");
    // Two characters are needed from the first non-blank on, so a lone "<" is no page, nor is
    // "<5".
    if (start == body.npos || body.size() - start < 2 || body[start] != '<') {
        return false;
    }
    const char next = body[start + 1];
    return IsAsciiLetter(next) || next == '!' || next == '?';
}

bool HasWholeFeedLines(std::string_view body) {
    return body.ends_with('\n') && !IsWebPage(body);
}
