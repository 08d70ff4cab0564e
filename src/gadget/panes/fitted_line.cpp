#include "gadget/panes/fitted_line.h"

#include <utility>
#include <vector>

#include "common/text.h"

namespace {

// Where code page 932 text can be cut short without splitting a character: after each of its
// characters but the last, shortest first.
std::vector<size_t> CutPoints(std::string_view text) {
    std::vector<size_t> cuts;
    size_t at = 0;
    while (at < text.size()) {
        if (at > 0) {
            cuts.push_back(at);
        }
        at += text::IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
    }
    return cuts;
}

}  // namespace

FittedLine FitLine(std::string_view text, int width, int maxPoints, int minPoints,
                   const LineMeasure& measure) {
    for (int points = maxPoints; points >= minPoints; --points) {
        if (measure(text, points) <= width) {
            return {std::string(text), points};
        }
    }
    const std::vector<size_t> cuts = CutPoints(text);
    for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
        std::string shortened = std::string(text.substr(0, *cut)).append(kLineEllipsis);
        if (measure(shortened, minPoints) <= width) {
            return {std::move(shortened), minPoints};
        }
    }
    return {std::string(kLineEllipsis), minPoints};
}
