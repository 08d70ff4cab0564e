/*
 * Searches, edits and converts byte strings in which a character takes one or two bytes. Code that
 * must respect characters walks from the start of the text with IsLeadByte, because a byte seen
 * alone may be either half of a pair. Cut, Field, Count, Remove and the trimming functions work on
 * plain bytes instead. Functions taking a std::string reference change the caller's string in
 * place.
 */
#include "common/text.h"

#include <vector>

namespace text {

// The gap between the two ranges, 0xA0 to 0xDF, holds single bytes such as the half-width
// katakana.
bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The views point into `text`, so its bytes must outlive the result.
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> characters;
    for (size_t at = 0; at < text.size();) {
        const bool wide = IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size();
        characters.push_back(text.substr(at, wide ? 2 : 1));
        at += characters.back().size();
    }
    return characters;
}

bool BeginsCharacter(std::string_view text, size_t position) {
    if (position >= text.size()) {
        return true;
    }
    size_t at = 0;
    // The walk stops on `position` only if a character starts there. With the bytes 0x83 0x58 and
    // position 1 it steps from 0 to 2, so the answer is false.
    while (at < position) {
        at += IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
    }
    return at == position;
}

size_t FindCharacter(std::string_view text, char c, size_t from) {
    // The walk starts at 0 even when `from` is larger, since `from` itself may fall inside a
    // character.
    for (size_t at = 0; at < text.size();) {
        if (at >= from && text[at] == c) {
            return at;
        }
        at += IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
    }
    return std::string_view::npos;
}

bool EndsWithBackslash(std::string_view path) {
    return !path.empty() && path.back() == '\\' && BeginsCharacter(path, path.size() - 1);
}

// A path ending in the bytes 0x95 0x5C still gets a backslash, because its last byte is half of a
// character.
std::string WithTrailingBackslash(std::string path) {
    if (!EndsWithBackslash(path)) {
        path += '\\';
    }
    return path;
}

// Cutting "a=b=c" at "=" gives the output "a" and leaves "b=c", so repeated calls take a record
// apart. An empty separator matches at 0: the text stays as it is and the result is true.
bool Cut(std::string& text, std::string& output, std::string_view separator) {
    const size_t at = text.find(separator);
    if (at == std::string::npos) {
        return false;
    }
    output.assign(text, 0, at);
    text.erase(0, at + separator.size());
    return true;
}

bool Field(std::string_view text, std::string_view separator, int n, std::string& output) {
    if (n < 0 || separator.empty()) {
        return false;
    }
    size_t start = 0;
    // Each round skips one separator. For field 1 of "a,b,c", start becomes 2 and the next
    // separator is at 3, which gives "b".
    for (int i = 0; i < n; ++i) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            return false;
        }
        start = at + separator.size();
    }
    const size_t end = text.find(separator, start);
    output.assign(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
    return true;
}

int ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty `from` would match at every position and the loop would never end.
    if (from.empty() || text.find(from) == std::string::npos) {
        return 0;
    }
    int replaced = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, from.size(), from) == 0) {
            text.replace(i, from.size(), to);
            // Going on behind the inserted text keeps `to` from being searched again: replacing
            // "a" by "aa" in "aba" gives "aabaa" and 2.
            i += to.size();
            ++replaced;
        } else {
            // Step over whole characters so a match never starts inside one.
            i += (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
        }
    }
    return replaced;
}

int Count(std::string_view text, std::string_view what) {
    if (what.empty()) {
        return 0;
    }
    int count = 0;
    // The search resumes behind the whole match, so "aa" counts once in "aaa". An empty `what`
    // would never advance, hence the check above.
    for (size_t at = text.find(what); at != text.npos; at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
}

// Collects the pieces between matches in one pass and does not search the joined result again:
// removing "ab" from "aabb" leaves "ab".
void Remove(std::string& text, std::string_view what) {
    if (what.empty()) {
        return;
    }
    std::string kept;
    kept.reserve(text.size());
    size_t start = 0;
    for (size_t at = text.find(what); at != text.npos; at = text.find(what, start)) {
        kept.append(text, start, at - start);
        start = at + what.size();
    }
    kept.append(text, start);
    text.swap(kept);
}

namespace {
constexpr std::string_view kBlanks = " \t\r\n";
}

void TrimLeft(std::string& text) {
    // A byte search is enough here, since all four blanks lie below 0x40, where no second byte of
    // a character falls.
    const size_t first = text.find_first_not_of(kBlanks);
    text.erase(0, first == std::string::npos ? text.size() : first);
}

void TrimRight(std::string& text) {
    // A text of blanks alone has no last character to keep and is erased whole.
    const size_t last = text.find_last_not_of(kBlanks);
    text.erase(last == std::string::npos ? 0 : last + 1);
}

void Trim(std::string& text) {
    TrimRight(text);
    TrimLeft(text);
}

void KeepUpToLast(std::string& text, char separator) {
    const size_t at = text.rfind(separator);
    if (at != std::string::npos) {
        text.erase(at + 1);
    }
}

void DropFirst(std::string& text, size_t n) {
    text.erase(0, n < text.size() ? n : text.size());
}

void InsertAt(std::string& text, size_t position, std::string_view piece) {
    if (position > text.size()) {
        // insert throws for a position past the end, so the text is padded first: "x" at 4 in "ab"
        // gives "ab", two spaces and "x".
        text.resize(position, ' ');
    }
    text.insert(position, piece);
}

std::string Left(std::string_view text, size_t n) {
    return std::string(text.substr(0, n));
}

std::string Right(std::string_view text, size_t n) {
    // The comparison keeps size() - n from wrapping around when n is larger than the text.
    return std::string(n < text.size() ? text.substr(text.size() - n) : text);
}

std::string LowerCased(std::string_view text) {
    std::string lower(text);
    for (size_t i = 0; i < lower.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(lower[i]);
        if (IsLeadByte(byte)) {
            ++i;  // the second byte belongs to the character
        } else if (byte >= 'A' && byte <= 'Z') {
            lower[i] = static_cast<char>(byte - 'A' + 'a');
        }
    }
    return lower;
}

bool IsHttpsUrl(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    return url.size() >= kScheme.size() && LowerCased(url.substr(0, kScheme.size())) == kScheme;
}

void DropLastCharacter(std::string& text) {
    // Holds the start of the last character seen; it stays 0 for an empty text, where the erase
    // does nothing.
    size_t last = 0;
    for (size_t at = 0; at < text.size();
         at += IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1) {
        last = at;
    }
    text.erase(last);
}

std::string ShortenToWidth(std::string text, int available,
                           const std::function<int(std::string_view)>& width) {
    static constexpr std::string_view kEllipsis = "...";
    // The limit is exclusive: a text exactly `available` wide is shortened too.
    if (width(text) < available) {
        return text;
    }
    // Dropping one character at a time from the end, the first cut that fits is the longest
    // one: found by halving over the character boundaries, which asks for far fewer widths.
    if (text.ends_with(kEllipsis)) {
        // An ellipsis already there is taken off first, so that the cut does not add a second one.
        text.resize(text.size() - kEllipsis.size());
    }
    std::vector<size_t> ends;  // where each cut may end: after 0, 1, 2 ... characters
    for (size_t at = 0; at < text.size();
         at += IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1) {
        ends.push_back(at);
    }
    const auto cut = [&](size_t characters) {
        return text.substr(0, ends[characters]) + std::string(kEllipsis);
    };
    // At least one character goes; none fitting leaves the mark alone.
    size_t fits = 0;
    // The number of characters to keep lies from `fits` up to, but not including, `tooWide`. With
    // five characters the first try is 2, then 3 and 4 if each fits, so the full five are never
    // tried. This relies on the width not shrinking as characters are added.
    size_t tooWide = ends.size();
    while (tooWide - fits > 1) {
        const size_t middle = (fits + tooWide) / 2;
        (width(cut(middle)) < available ? fits : tooWide) = middle;
    }
    return ends.empty() ? std::string(kEllipsis) : cut(fits);
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string utf8;
    // Three bytes per unit is the most needed, as a surrogate pair gives four bytes for two units.
    utf8.reserve(utf16.size() * 3);
    for (size_t at = 0; at < utf16.size(); ++at) {
        char32_t point = utf16[at];
        const bool high = point >= 0xD800 && point <= 0xDBFF;
        const bool low = point >= 0xDC00 && point <= 0xDFFF;
        if (high && at + 1 < utf16.size() && utf16[at + 1] >= 0xDC00 && utf16[at + 1] <= 0xDFFF) {
            // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. Advancing `at` here consumes
            // the second half of the pair.
            point = 0x10000 + ((point - 0xD800) << 10) + (utf16[++at] - 0xDC00);
        } else if (high || low) {
            point = 0xFFFD;
        }
        // The lead byte tells the length and each further byte carries six bits: 0x3042 becomes
        // 0xE3 0x81 0x82.
        if (point < 0x80) {
            utf8 += static_cast<char>(point);
        } else if (point < 0x800) {
            utf8 += static_cast<char>(0xC0 | point >> 6);
            utf8 += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            utf8 += static_cast<char>(0xE0 | point >> 12);
            utf8 += static_cast<char>(0x80 | (point >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | point >> 18);
            utf8 += static_cast<char>(0x80 | (point >> 12 & 0x3F));
            utf8 += static_cast<char>(0x80 | (point >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (point & 0x3F));
        }
    }
    return utf8;
}

}  // namespace text
