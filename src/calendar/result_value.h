// The number behind an indicator value as the feed shows it ("2.1%", "▲0.3", "１８．０万人",
// "1,234億ドル"), and how a release's actual result compares with its forecast.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ResultValue {
    // With its scale applied: "1.5万" is 15000, "150K" 150000, "2.1%" 2.1.
    double number = 0;
    // The scale suffix as written ("K", "万") and its power of ten; empty and 0 without one.
    std::string scale;
    int scaleExponent = 0;
    // "%", a counting or currency word ("人", "件", "ドル", "ユーロ"), or empty for a plain
    // number. Values compare only when their units are the same bytes.
    std::string unit;
};

// Reads a value text (code page 932 bytes, as stored in a record), in this order:
//   blanks (ASCII or full-width), at most one sign, the number, blanks, the suffix, blanks.
// Sign: "+", "-", "＋", "－", and "▲" or "△", which Japanese statistics use for minus.
// Number: digits ("0"-"9" or "０"-"９"), optionally grouped in thousands by "," or "，" (every
//   group after the first exactly three digits, so "1,5" is refused rather than read as 15),
//   then optionally "." or "．" and at least one digit; ".5" is 0.5.
// Suffix, optional: "%" or "％" (no scale); or a scale "K" 1e3, "M" 1e6, "B" 1e9, "T" 1e12,
//   "万" 1e4, "億" 1e8, "兆" 1e12 (upper case only: "m" could be milli); a scale may be followed,
//   and a number may be directly followed, by a word of kana and kanji ("万人", "億ドル",
//   "件"), which becomes the unit.
// Anything else gives nothing: empty, "-", "未定", "n/a", "1.2 3.4", "4.25-4.50%", "12abc".
std::optional<ResultValue> ParseResultValue(std::string_view shown);

enum class ResultComparison {
    Above,  // the actual result is greater than the forecast
    Below,  // less
    Equal,  // the same number, however written ("150K" and "0.15M")
    Unknown,  // either does not parse, or their units differ ("%" against "K", "万人" against "万")
};

ResultComparison CompareResult(std::string_view actual, std::string_view forecast);

// "▲", "▼", "＝", and empty for Unknown.
std::string_view ComparisonMark(ResultComparison comparison);

struct ResultColour {
    uint8_t red, green, blue;
    bool operator==(const ResultColour&) const = default;
};

// The colour of the actual result on the panes' dark face: red above the forecast and blue
// below it, as Japanese market screens colour rises and falls; the panes' white otherwise.
// Whether a rise is good news depends on the indicator (unemployment), so the colours say only
// which way it went.
ResultColour ColourOf(ResultComparison comparison);
