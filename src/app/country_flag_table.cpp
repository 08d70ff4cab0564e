/*
 * Build fills a map from country index to bitmap resource number, and BitmapFor reads it, giving 0
 * until Build has run.
 */
#include "app/country_flag_table.h"

void CountryFlagTable::Build() {
    bitmaps_.clear();
    for (int index = 0; index <= 9; ++index) {
        bitmaps_[index] = 144 + index;
    }
    // The numbers jump after index 9 (153), so the rest are listed singly.
    bitmaps_[10] = 166;
    bitmaps_[11] = 167;
    bitmaps_[12] = 168;
    bitmaps_[13] = 169;
    bitmaps_[14] = 170;
    bitmaps_[15] = 178;
}

int CountryFlagTable::BitmapFor(int countryIndex) const {
    const auto found = bitmaps_.find(countryIndex);
    return found == bitmaps_.end() ? 0 : found->second;
}
