/*
 * Turns a shown value into a number, a scale and a unit, and compares two such values. The text is
 * first split into characters and its full-width forms replaced by ASCII; ValueReader then walks
 * them once from left to right, and refuses the text if one is left over. CompareResult parses
 * both sides and compares numbers only when the units match. ComparisonMark and ColourOf turn its
 * answer into what is displayed.
 */
#include "calendar/result_value.h"

#include <charconv>
#include <vector>

#include "common/text.h"

namespace {

// Characters read as an ASCII one: the full-width forms, and the minus signs of Japanese
// statistics.
struct Twin {
    std::string_view wide;
    std::string_view ascii;
};
// Replacing these before reading lets the reader test for ASCII forms only. Here "▲" is a minus
// sign, while ComparisonMark returns it for a result above its forecast.
constexpr Twin kTwins[] = {
    {"０", "0"}, {"１", "1"}, {"２", "2"}, {"３", "3"}, {"４", "4"}, {"５", "5"},
    {"６", "6"}, {"７", "7"}, {"８", "8"}, {"９", "9"}, {"．", "."}, {"，", ","},
    {"＋", "+"}, {"－", "-"}, {"▲", "-"},  {"△", "-"},  {"％", "%"}, {"　", " "},
};

struct Scale {
    std::string_view suffix;
    int exponent;
};
// Each suffix is a single character, because Take compares one character at a time.
constexpr Scale kScales[] = {
    {"K", 3}, {"M", 6}, {"B", 9}, {"T", 12}, {"万", 4}, {"億", 8}, {"兆", 12},
};

// Hiragana, katakana (with the long-vowel mark) and the kanji of both JIS levels, by their code
// page 932 bytes.
bool IsWordCharacter(std::string_view c) {
    if (c.size() != 2) {
        return false;
    }
    const unsigned lead = static_cast<unsigned char>(c[0]);
    const unsigned trail = static_cast<unsigned char>(c[1]);
    // The lower bound on the trail byte matters: full-width digits and Latin letters share lead
    // byte 0x82 below it.
    const bool hiragana = lead == 0x82 && trail >= 0x9F && trail <= 0xF1;
    const bool katakana = lead == 0x83 && trail >= 0x40 && trail <= 0x96;
    const bool longVowel = lead == 0x81 && trail == 0x5B;
    // The kanji begin partway through lead byte 0x88, so only that one needs its trail byte
    // checked here.
    const bool kanji = (lead == 0x88 && trail >= 0x9F) || (lead >= 0x89 && lead <= 0x9F) ||
                       (lead >= 0xE0 && lead <= 0xEA);
    return hiragana || katakana || longVowel || kanji;
}

bool IsDigit(std::string_view c) {
    return c.size() == 1 && c[0] >= '0' && c[0] <= '9';
}

// The text as characters, twins replaced by their ASCII form.
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> characters = text::Characters(text);
    for (std::string_view& c : characters) {
        for (const Twin& twin : kTwins) {
            if (c == twin.wide) {
                c = twin.ascii;
                break;
            }
        }
    }
    return characters;
}

// A reader serves for one Read, as next_ only moves forward. Its characters are views into the
// given text or into kTwins, so the text must outlive it.
class ValueReader {
  public:
    explicit ValueReader(std::string_view shown) : characters_(Characters(shown)) {}

    std::optional<ResultValue> Read() {
        SkipBlanks();
        std::string decimal;  // built as "-1234e-2", which reads the same in every locale
        if (Take("-")) {
            decimal = "-";
        } else {
            // A plus sign is accepted and dropped. A second sign is not taken, so "+-5" finds no
            // digits and is refused.
            Take("+");
        }
        std::string digits;
        if (!TakeThousands(digits)) {
            return std::nullopt;
        }
        int exponent = 0;
        if (Take(".")) {
            const std::string fraction = TakeDigits();
            if (fraction.empty()) {
                return std::nullopt;
            }
            digits += fraction;
            // The point is removed and remembered as a negative exponent: "2.15" becomes the
            // digits 215 with exponent -2.
            exponent = -static_cast<int>(fraction.size());
        }
        // An empty integer part is allowed up to here for the sake of ".5"; now there must be a
        // digit from one side of the point.
        if (digits.empty()) {
            return std::nullopt;
        }
        SkipBlanks();
        ResultValue value;
        if (Take("%")) {
            value.unit = "%";
        } else {
            if (const Scale* scale = TakeScale()) {
                // "1.5万" arrives with digits 15 and exponent -1; adding 4 gives 15e3, which is
                // 15000.
                exponent += scale->exponent;
                value.scale = scale->suffix;
                value.scaleExponent = scale->exponent;
            }
            // The scale is taken first, so "万人" gives the scale "万" and the unit "人", not a unit
            // of both.
            value.unit = TakeWord();
        }
        SkipBlanks();
        // This refuses ranges and trailing text: "4.25-4.50%" stops at the minus sign, "12abc" at
        // the "a".
        if (next_ != characters_.size()) {
            return std::nullopt;
        }
        // Applying the scale in the text means a single rounding to double. "150K" becomes 150e3
        // and "0.15M" becomes 015e4, and both convert to the same number.
        decimal += digits + "e" + std::to_string(exponent);
        const char* const end = decimal.data() + decimal.size();
        const auto [stop, error] = std::from_chars(decimal.data(), end, value.number);
        if (error != std::errc() || stop != end) {
            return std::nullopt;  // beyond the range of a double
        }
        return value;
    }

  private:
    bool At(std::string_view c) const {
        return next_ < characters_.size() && characters_[next_] == c;
    }
    // Moves on only when the character matches, so callers can try optional parts in turn.
    bool Take(std::string_view c) {
        if (!At(c)) {
            return false;
        }
        ++next_;
        return true;
    }
    void SkipBlanks() {
        while (At(" ") || At("\t")) {
            ++next_;
        }
    }
    std::string TakeDigits() {
        std::string digits;
        for (; next_ < characters_.size() && IsDigit(characters_[next_]); ++next_) {
            digits += characters_[next_];
        }
        return digits;
    }
    // The integer part into `digits`, thousands separators dropped; false when they do not
    // group it in threes.
    bool TakeThousands(std::string& digits) {
        digits = TakeDigits();
        if (!At(",")) {
            return true;
        }
        // The group before the first separator has one to three digits, so ",500" and "1234,567"
        // are refused.
        if (digits.empty() || digits.size() > 3) {
            return false;
        }
        while (Take(",")) {
            const std::string group = TakeDigits();
            // "1,234" joins to 1234, while "1,23" and "1,2345" are refused.
            if (group.size() != 3) {
                return false;
            }
            digits += group;
        }
        return true;
    }
    // The scale suffix that follows, if any.
    const Scale* TakeScale() {
        for (const Scale& scale : kScales) {
            if (Take(scale.suffix)) {
                return &scale;
            }
        }
        return nullptr;
    }
    std::string TakeWord() {
        std::string word;
        for (; next_ < characters_.size() && IsWordCharacter(characters_[next_]); ++next_) {
            word += characters_[next_];
        }
        return word;
    }

    std::vector<std::string_view> characters_;
    size_t next_ = 0;
};

}  // namespace

std::optional<ResultValue> ParseResultValue(std::string_view shown) {
    return ValueReader(shown).Read();
}

ResultComparison CompareResult(std::string_view actual, std::string_view forecast) {
    const std::optional<ResultValue> result = ParseResultValue(actual);
    const std::optional<ResultValue> expected = ParseResultValue(forecast);
    // Only units have to match, not scales: "150K" and "0.15M" both have an empty unit and can be
    // compared.
    if (!result || !expected || result->unit != expected->unit) {
        return ResultComparison::Unknown;
    }
    if (result->number > expected->number) {
        return ResultComparison::Above;
    }
    // Testing doubles for equality works here because equal decimal values were rounded to the
    // same double.
    return result->number < expected->number ? ResultComparison::Below : ResultComparison::Equal;
}

std::string_view ComparisonMark(ResultComparison comparison) {
    switch (comparison) {
        case ResultComparison::Above:
            return "▲";
        case ResultComparison::Below:
            return "▼";
        case ResultComparison::Equal:
            return "＝";
        case ResultComparison::Unknown:
            break;
    }
    return "";
}

ResultColour ColourOf(ResultComparison comparison) {
    switch (comparison) {
        case ResultComparison::Above:
            return {255, 96, 96};
        case ResultComparison::Below:
            return {96, 160, 255};
        case ResultComparison::Equal:
        case ResultComparison::Unknown:
            break;
    }
    return {255, 255, 255};
}
