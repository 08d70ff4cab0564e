/*
 * Converts between the stored filter settings and the dialog's tick boxes, and supplies the
 * dialog's country order, star range and labels. CurrentFilterChoice fills the boxes from the
 * extras and ApplyFilterChoice writes them back, with an absent country list standing for a full
 * set of ticks. The star range also depends on the releases in the store.
 */
#include "calendar/filter_choice.h"

#include <algorithm>

namespace {

constexpr int32_t kCommonHighestImportance = 5;

}  // namespace

const std::array<int32_t, kCountryCount>& CountryListOrder() {
    // US, euro area, Germany, France, Japan, UK, Switzerland, Canada, Australia, New Zealand,
    // China, Hong Kong, Singapore, South Africa, Sweden, Norway.
    static constexpr std::array<int32_t, kCountryCount> kOrder = {10, 2, 5,  3, 7,  4, 1,  0,
                                                                  12, 8, 15, 6, 14, 9, 11, 13};
    return kOrder;
}

FilterChoice CurrentFilterChoice(const ExtraSettings& extras) {
    FilterChoice choice;
    choice.minimumImportance = extras.minimumImportance;
    if (!extras.shownCountries) {
        choice.shown.fill(true);
        return choice;
    }
    for (const int32_t code : *extras.shownCountries) {
        // The code is used as an array index, so one outside the table must be skipped.
        if (code >= 0 && code < kCountryCount) {
            choice.shown[code] = true;
        }
    }
    return choice;
}

void ApplyFilterChoice(const FilterChoice& choice, ExtraSettings& extras) {
    // Stored before the early return below, so the minimum is kept when every country is ticked
    // too.
    extras.minimumImportance =
        std::clamp(choice.minimumImportance, kLowestImportanceChoice, kHighestImportanceChoice);
    if (std::all_of(choice.shown.begin(), choice.shown.end(), [](bool shown) { return shown; })) {
        extras.shownCountries.reset();
        return;
    }
    std::vector<int32_t> codes;
    for (int32_t code = 0; code < kCountryCount; ++code) {
        if (choice.shown[code]) {
            codes.push_back(code);
        }
    }
    extras.shownCountries = std::move(codes);
}

int32_t HighestImportanceOffered(const IndicatorStore& store, int32_t current) {
    // Starting from the current minimum keeps it on offer, up to the cap below, even when no
    // release reaches it.
    int32_t highest = std::max(kCommonHighestImportance, current);
    for (const auto& [key, record] : store.records()) {
        highest = std::max(highest, record.importance);
    }
    return std::min(highest, kHighestImportanceChoice);
}

std::string ImportanceChoiceLabel(int32_t stars) {
    if (stars <= kLowestImportanceChoice) {
        return "すべて";
    }
    std::string label;
    for (int32_t star = 0; star < stars; ++star) {
        label += "★";
    }
    return label + "以上";
}
