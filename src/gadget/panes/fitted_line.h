// One line of text fitted to the width it is drawn in. Cutting a line at the edge can leave what
// reads as another whole value ("192.11" of "192.117"), so a line that is too wide is drawn
// smaller, and one that is still too wide at the smallest readable size ends in an ellipsis.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// The drawn width of code page 932 text at a font size in points.
using LineMeasure = std::function<int(std::string_view text, int points)>;

// "…" in code page 932.
inline constexpr std::string_view kLineEllipsis = "…";

struct FittedLine {
    std::string text;
    int points = 0;
};

// The text at the largest size from `maxPoints` down to `minPoints` at which it is no wider than
// `width`. When none is, the text at `minPoints`, cut after its last whole character that leaves
// room for kLineEllipsis and ended with it (the ellipsis alone when no character does).
FittedLine FitLine(std::string_view text, int width, int maxPoints, int minPoints,
                   const LineMeasure& measure);
