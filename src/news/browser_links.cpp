/*
 * Decides whether a navigation stays in the control, opens outside or is refused. JudgeNavigation
 * combines two tests: IsWebAddress checks the scheme, the host's presence and each character,
 * while IsThePage brings both addresses to one file spelling through FilePathOf and compares them.
 * That spelling depends on DecodeEscapes, which gathers escaped bytes and reads them as UTF-8 or
 * code page 932. The functions keep no state, and what matches no rule ends as Refuse.
 */
#include "news/browser_links.h"

#include <optional>
#include <string>

#include "common/os.h"

namespace {

// Folds A-Z alone, so the result depends on no locale and Japanese or full-width letters stay as
// they are.
char16_t LowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c;
}

// `lowerPrefix` is lower-case ASCII.
bool StartsWithNoCase(std::u16string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) {
        return false;
    }
    for (size_t i = 0; i < lowerPrefix.size(); ++i) {
        if (LowerAscii(text[i]) != static_cast<char16_t>(lowerPrefix[i])) {
            return false;
        }
    }
    return true;
}

// The equal length turns the prefix test into a whole match: "about:blank" passes, "about:blank#x"
// does not.
bool EqualsNoCase(std::u16string_view text, std::string_view lowerWord) {
    return text.size() == lowerWord.size() && StartsWithNoCase(text, lowerWord);
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    c = LowerAscii(c);
    return c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
}

void AppendCodePoint(char32_t point, std::u16string& out) {
    if (point < 0x10000) {
        out += static_cast<char16_t>(point);
        return;
    }
    // Splits the 20 bits left into a surrogate pair: U+1F600 becomes 0xF600, whose upper bits 0x3D
    // give 0xD83D and lower bits 0x200 give 0xDE00.
    point -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (point >> 10));
    out += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
}

// Strict UTF-8 (no overlong forms, surrogates or points past U+10FFFF); nullopt otherwise.
std::optional<std::u16string> FromUtf8(std::string_view bytes) {
    std::u16string out;
    size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        // Bytes 80-BF only continue a sequence, C0 and C1 could only start overlong forms, and F5
        // upwards would pass U+10FFFF; they all get length 0.
        const size_t length = lead < 0x80                    ? 1
                              : lead >= 0xC2 && lead <= 0xDF ? 2
                              : lead >= 0xE0 && lead <= 0xEF ? 3
                              : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                             : 0;
        if (length == 0 || at + length > bytes.size()) {
            return std::nullopt;
        }
        // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(bytes[at + i]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            point = point << 6 | (next & 0x3F);
        }
        // Indexed by sequence length: the smallest point that needs that many bytes. E0 80 80
        // decodes to 0, below 0x800, and is rejected as overlong.
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return std::nullopt;
        }
        AppendCodePoint(point, out);
        at += length;
    }
    return out;
}

// "%XX" escapes decoded. A run of escaped bytes is read as UTF-8 when it is valid UTF-8 and as
// code page 932 otherwise: the control may escape a Japanese folder name either way.
std::u16string DecodeEscapes(std::u16string_view text) {
    std::u16string out;
    std::string run;
    // Decodes the bytes gathered so far as one unit, since a character may span several escapes.
    // "%83%5C" cannot be UTF-8, as 83 is no lead byte, so both bytes go to code page 932 together.
    auto flush = [&] {
        if (!run.empty()) {
            const std::optional<std::u16string> utf8 = FromUtf8(run);
            out += utf8 ? *utf8 : os::Cp932ToUtf16(run);
            run.clear();
        }
    };
    for (size_t at = 0; at < text.size(); ++at) {
        // A '%' without two hex digits after it is kept as an ordinary character, as in "100%".
        if (text[at] == u'%' && at + 2 < text.size() && HexValue(text[at + 1]) >= 0 &&
            HexValue(text[at + 2]) >= 0) {
            run += static_cast<char>(HexValue(text[at + 1]) * 16 + HexValue(text[at + 2]));
            // Skips the two digits; the loop's own step passes the '%'.
            at += 2;
            continue;
        }
        flush();
        out += text[at];
    }
    // Text that ends in an escape still has bytes waiting in the run.
    flush();
    return out;
}

bool IsDrivePath(std::u16string_view text) {
    return text.size() >= 3 &&
           ((text[0] >= u'A' && text[0] <= u'Z') || (text[0] >= u'a' && text[0] <= u'z')) &&
           text[1] == u':' && (text[2] == u'\\' || text[2] == u'/');
}

// The local file an address names, in one spelling: no scheme or leading slashes, escapes
// decoded, '/' separators, ASCII letters in lower case (Windows ignores their case). Nullopt for
// an address that names no local file.
std::optional<std::u16string> FilePathOf(std::u16string_view address) {
    std::u16string_view path = address;
    if (StartsWithNoCase(path, "file:")) {
        path.remove_prefix(5);
        while (!path.empty() && (path.front() == u'/' || path.front() == u'\\')) {
            path.remove_prefix(1);
        }
    } else if (!IsDrivePath(path)) {
        return std::nullopt;
    }
    if (path.empty()) {
        return std::nullopt;
    }
    // Decoding comes before the folding below, so that an escaped backslash or capital letter is
    // folded as well.
    std::u16string spelled = DecodeEscapes(path);
    for (char16_t& c : spelled) {
        c = c == u'\\' ? u'/' : LowerAscii(c);
    }
    return spelled;
}

// The page itself, or a place on it ("#fragment").
bool IsThePage(std::u16string_view address, std::u16string_view pageAddress) {
    const std::optional<std::u16string> page = FilePathOf(pageAddress);
    const std::optional<std::u16string> path = FilePathOf(address);
    if (!page || !path) {
        return false;
    }
    // When the paths differ but one starts with the other, it is longer, so the index is in range.
    // After "c:/news.htm", "c:/news.htm#3" matches and "c:/news.html" does not.
    return *path == *page || (path->starts_with(*page) && (*path)[page->size()] == u'#');
}

bool MayGoToTheShell(char16_t c) {
    const bool control = c <= u' ' || (c >= 0x7F && c <= 0x9F);
    return !control && c != u'"' && c != u'\'';
}

}  // namespace

bool IsWebAddress(std::u16string_view address) {
    std::u16string_view rest;
    if (StartsWithNoCase(address, "http://")) {
        rest = address.substr(7);
    } else if (StartsWithNoCase(address, "https://")) {
        rest = address.substr(8);
    } else {
        return false;
    }
    // "http:///C:/..." or "http://\\server\..." name no host.
    if (rest.empty() || rest.front() == u'/' || rest.front() == u'\\' || rest.front() == u'?' ||
        rest.front() == u'#') {
        return false;
    }
    // Runs over the whole address, not just the host, because all of it is passed on when the link
    // opens outside.
    for (char16_t c : address) {
        if (!MayGoToTheShell(c)) {
            return false;
        }
    }
    return true;
}

LinkVerdict JudgeNavigation(std::u16string_view address, std::u16string_view pageAddress,
                            NavigationSource source) {
    const bool web = IsWebAddress(address);
    switch (source) {
        case NavigationSource::Page:
            // The page is a local file and so never a web address; without this test its own
            // loading and its "#" links would be refused.
            if (IsThePage(address, pageAddress) || EqualsNoCase(address, "about:blank")) {
                return LinkVerdict::Stay;
            }
            return web ? LinkVerdict::OpenOutside : LinkVerdict::Refuse;
        case NavigationSource::Frame:
            // The embedded video player is a frame with the video site's page.
            return web || EqualsNoCase(address, "about:blank") ? LinkVerdict::Stay
                                                               : LinkVerdict::Refuse;
        // Never Stay: even the page's own address is refused when it asks for a new window.
        case NavigationSource::NewWindow:
            return web ? LinkVerdict::OpenOutside : LinkVerdict::Refuse;
    }
    // Reached only by a value outside the enumeration, which is refused as well.
    return LinkVerdict::Refuse;
}
