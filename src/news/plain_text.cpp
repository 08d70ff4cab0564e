#include "news/plain_text.h"

#include <array>
#include <cctype>
#include <utility>

#include "common/text.h"

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kEntities = {{
    {"&amp;", "&"},
    {"&lt;", "<"},
    {"&gt;", ">"},
    {"&quot;", "\""},
    {"&#39;", "'"},
    {"&nbsp;", " "},
}};

// Appends the character of the entity at the start of `from` (or the "&" itself when none is
// known there); the bytes used.
size_t DecodeEntity(std::string_view from, std::string& out) {
    for (const auto& [entity, character] : kEntities) {
        if (from.starts_with(entity)) {
            out += character;
            return entity.size();
        }
    }
    out += '&';
    return 1;
}

std::string LowerTagName(std::string_view tag) {
    size_t at = 0;
    if (at < tag.size() && tag[at] == '/') {
        ++at;
    }
    std::string name;
    while (at < tag.size() && std::isalnum(static_cast<unsigned char>(tag[at]))) {
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(tag[at])));
        ++at;
    }
    return name;
}

bool BreaksLine(const std::string& tagName) {
    return tagName == "br" || tagName == "p" || tagName == "div" || tagName == "li" ||
           tagName == "tr" || tagName == "h1" || tagName == "h2" || tagName == "h3";
}

// Whitespace runs to one space, each line trimmed, at most one empty line in a row, none at
// either end.
std::string Tidy(const std::string& raw) {
    std::string out;
    std::string line;
    int pendingBreaks = 0;
    const auto flushLine = [&] {
        text::Trim(line);
        if (!line.empty()) {
            if (!out.empty()) {
                out.append(pendingBreaks > 1 ? "\n\n" : "\n");
            }
            out += line;
            pendingBreaks = 0;
        }
        line.clear();
    };
    for (size_t at = 0; at < raw.size(); ++at) {
        const char c = raw[at];
        if (c == '\n') {
            flushLine();
            ++pendingBreaks;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (!line.empty() && line.back() != ' ') {
                line += ' ';
            }
        } else {
            line += c;
            if (text::IsLeadByte(static_cast<unsigned char>(c)) && at + 1 < raw.size()) {
                line += raw[++at];  // a trail byte is never a blank or a line feed
            }
        }
    }
    flushLine();
    return out;
}

}  // namespace

std::string PlainTextOfHtml(std::string_view html) {
    std::string raw;
    size_t at = 0;
    while (at < html.size()) {
        const char c = html[at];
        if (c == '<') {
            const size_t end = html.find('>', at);
            if (end == std::string_view::npos) {
                break;  // an unfinished tag ends the text
            }
            if (BreaksLine(LowerTagName(html.substr(at + 1, end - at - 1)))) {
                raw += '\n';
            }
            at = end + 1;
        } else if (c == '\n' || c == '\r') {
            raw += ' ';  // source line breaks are blanks in HTML
            ++at;
        } else if (c == '&') {
            at += DecodeEntity(html.substr(at), raw);
        } else {
            raw += c;
            ++at;
        }
    }
    return Tidy(raw);
}
