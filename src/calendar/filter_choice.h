// What the filter dialog shows and what its OK makes of the user's ticks: a box per country and a
// minimum number of stars, kept in the extras.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "calendar/country_names.h"
#include "calendar/indicator_store.h"
#include "model/extras_file.h"

struct FilterChoice {
    std::array<bool, kCountryCount> shown{};  // by country code
    int32_t minimumImportance = kLowestImportanceChoice;

    bool operator==(const FilterChoice&) const = default;
};

// The country codes in the order the dialog lists them: the markets traders watch most first,
// each currency area's countries together.
const std::array<int32_t, kCountryCount>& CountryListOrder();

// The boxes as the extras have them: every one ticked for "every country". A code outside the
// table has no box.
FilterChoice CurrentFilterChoice(const ExtraSettings& extras);

// Every box ticked is stored as "every country", so that a country new to the feed is shown too;
// otherwise the ticked codes, in code order (none ticked: an empty list, nothing shown).
void ApplyFilterChoice(const FilterChoice& choice, ExtraSettings& extras);

// The most stars the dialog offers: what the releases in the store reach, at least the five the
// feed commonly uses and at least `current`, at most kHighestImportanceChoice.
int32_t HighestImportanceOffered(const IndicatorStore& store, int32_t current);

// The label of a minimum: "すべて" for the lowest (releases without stars are shown too),
// "★★★以上" for three.
std::string ImportanceChoiceLabel(int32_t stars);
