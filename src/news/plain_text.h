// A news or notice body (an HTML fragment) as plain lines, for when no browser control can show
// it: tags dropped, line-breaking tags as line feeds, the common entities decoded.
#pragma once

#include <string>
#include <string_view>

// Code page 932 text in and out; "<", ">" and "&" never occur as a trail byte, so the walk needs
// no double-byte care. Blank runs fold to one space, lines are trimmed, empty lines between
// paragraphs are kept once.
std::string PlainTextOfHtml(std::string_view html);
