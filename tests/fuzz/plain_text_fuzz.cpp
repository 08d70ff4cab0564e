// A news or notice body (HTML from the data server) as plain lines, for when no browser control
// can show it. For well-formed code page 932 text the result is tidy: no tab or carriage return,
// no blank at either end of a line or twice in a row, at most one empty line in a row, none at
// either end.
#include <string>

#include "common/text.h"
#include "fuzz_support.h"
#include "news/plain_text.h"

namespace {

bool IsTrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Every lead byte followed by a trail byte.
bool IsWellFormed(std::string_view text) {
    for (size_t at = 0; at < text.size(); ++at) {
        if (text::IsLeadByte(static_cast<unsigned char>(text[at]))) {
            if (++at == text.size() || !IsTrailByte(static_cast<unsigned char>(text[at]))) {
                return false;
            }
        }
    }
    return true;
}

void CheckTidy(const std::string& plain) {
    FUZZ_CHECK(plain.find_first_of("\t\r") == std::string::npos);
    FUZZ_CHECK(plain.find("  ") == std::string::npos);
    FUZZ_CHECK(plain.find("\n\n\n") == std::string::npos);
    FUZZ_CHECK(plain.find(" \n") == std::string::npos && plain.find("\n ") == std::string::npos);
    if (!plain.empty()) {
        FUZZ_CHECK(plain.front() != ' ' && plain.front() != '\n');
        FUZZ_CHECK(plain.back() != ' ' && plain.back() != '\n');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view html = fuzz::Text(data, size);
    const std::string plain = PlainTextOfHtml(html);
    if (IsWellFormed(html)) {
        CheckTidy(plain);
    }
    return 0;
}
