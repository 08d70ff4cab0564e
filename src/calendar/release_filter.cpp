/*
 * Shows a release only when both its country and its stars pass, and words the count of hidden
 * ones.
 */
#include "calendar/release_filter.h"

#include <algorithm>
#include <utility>

ReleaseFilter::ReleaseFilter(std::optional<std::vector<int32_t>> countries,
                             int32_t minimumImportance)
    : countries_(std::move(countries)), minimumImportance_(minimumImportance) {
    if (countries_) {
        // Shows searches by halving, which needs this order.
        std::sort(countries_->begin(), countries_->end());
    }
}

bool ReleaseFilter::Shows(const IndicatorRecord& record) const {
    const bool countryShown =
        !countries_ || std::binary_search(countries_->begin(), countries_->end(), record.country);
    // A record with 0 stars is raised to the lowest choice before the comparison.
    return countryShown &&
           std::max(record.importance, kLowestImportanceChoice) >= minimumImportance_;
}

std::string HiddenNote(int hiddenCount) {
    return hiddenCount > 0 ? std::to_string(hiddenCount) + "件非表示" : std::string();
}
