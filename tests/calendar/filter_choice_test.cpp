/*
 * Checks the conversion between the stored settings and the filter dialog's tick boxes in both
 * directions, together with the star minimum that travels with them. A missing country list stands
 * for every country and differs from an empty list, which stands for none. CurrentFilterChoice
 * turns settings into boxes and ApplyFilterChoice writes boxes back, and doing both without a
 * change must leave the settings equal. The other tests cover the dialog's list order, the highest
 * star count offered and the labels.
 */
#include "calendar/filter_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int32_t kJapan = 7;
constexpr int32_t kUnitedStates = 10;

using Countries = std::optional<std::vector<int32_t>>;

// The codes of the ticked boxes, in code order.
std::vector<int32_t> Ticked(const FilterChoice& choice) {
    std::vector<int32_t> codes;
    for (int32_t code = 0; code < kCountryCount; ++code) {
        if (choice.shown[code]) {
            codes.push_back(code);
        }
    }
    return codes;
}

std::vector<int32_t> EveryCode() {
    std::vector<int32_t> codes(kCountryCount);
    for (int32_t code = 0; code < kCountryCount; ++code) {
        codes[code] = code;
    }
    return codes;
}

TEST(FilterChoice, TheDialogListsEveryCountryOnceByName) {
    std::vector<int32_t> listed(CountryListOrder().begin(), CountryListOrder().end());
    // The front is read before the sort below destroys the dialog's order. Comparing the sorted
    // codes with EveryCode then catches a missing code as well as a doubled one.
    EXPECT_EQ(listed.front(), kUnitedStates);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, EveryCode());
    for (const int32_t code : CountryListOrder()) {
        EXPECT_FALSE(CountryName(code).empty()) << code;
    }
}

// The ticked codes are expected in ascending order whatever the stored order was, because Ticked
// walks the boxes by code: stored {10, 7} is expected as {7, 10}.
struct CurrentCase {
    const char* what;
    Countries stored;
    std::vector<int32_t> ticked;
};

TEST(FilterChoice, TheBoxesShowTheStoredCountries) {
    const CurrentCase cases[] = {
        {"every country", std::nullopt, EveryCode()},
        {"none", std::vector<int32_t>{}, {}},
        {"two", std::vector<int32_t>{kUnitedStates, kJapan}, {kJapan, kUnitedStates}},
        {"codes without a box", std::vector<int32_t>{-1, kJapan, kCountryCount, 99}, {kJapan}},
    };
    for (const CurrentCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExtraSettings extras;
        extras.shownCountries = c.stored;
        extras.minimumImportance = 4;
        const FilterChoice choice = CurrentFilterChoice(extras);
        EXPECT_EQ(Ticked(choice), c.ticked);
        EXPECT_EQ(choice.minimumImportance, 4);
    }
}

struct ApplyCase {
    const char* what;
    std::vector<int32_t> ticked;
    int32_t minimumImportance;
    Countries stored;
    int32_t storedImportance;
};

TEST(FilterChoice, OkStoresTheTicksAndEveryBoxTickedAsEveryCountry) {
    // One code short of the full set must be stored as an explicit list. Only the complete set
    // becomes nullopt.
    std::vector<int32_t> allButLast = EveryCode();
    allButLast.pop_back();
    const ApplyCase cases[] = {
        {"every box: every country, new ones too", EveryCode(), 1, std::nullopt, 1},
        {"no box: nothing shown", {}, 1, std::vector<int32_t>{}, 1},
        {"US and Japan from 3 stars",
         {kUnitedStates, kJapan},
         3,
         std::vector<int32_t>{kJapan, kUnitedStates},
         3},
        {"all but the last", allButLast, 5, allButLast, 5},
        {"a minimum below the lowest", {kJapan}, 0, std::vector<int32_t>{kJapan}, 1},
        {"a minimum above the highest", {kJapan}, 11, std::vector<int32_t>{kJapan}, 10},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop sets ticks and clears none, so this relies on a new FilterChoice starting with
        // every box unticked.
        FilterChoice choice;
        for (const int32_t code : c.ticked) {
            choice.shown[code] = true;
        }
        choice.minimumImportance = c.minimumImportance;
        ExtraSettings extras;
        // This list differs from each expected result, so a call that left the old choice in place
        // would fail in every case.
        extras.shownCountries = std::vector<int32_t>{3};  // what was chosen before
        extras.muteUntil = 1767225600;
        ApplyFilterChoice(choice, extras);
        EXPECT_EQ(extras.shownCountries, c.stored);
        // The minimum is held within 1 to 10 when stored: 0 becomes 1 and 11 becomes 10, while 3
        // and 5 pass through.
        EXPECT_EQ(extras.minimumImportance, c.storedImportance);
        EXPECT_EQ(extras.muteUntil, 1767225600);  // the other values stay
    }
}

TEST(FilterChoice, OkWithoutAChangeStoresWhatWasThere) {
    // The explicit list is in ascending order on purpose. Boxes remember no order, so an unsorted
    // list would come back sorted and compare unequal.
    for (const Countries& stored : {Countries(), Countries(std::vector<int32_t>{}),
                                    Countries(std::vector<int32_t>{0, kJapan, 15})}) {
        ExtraSettings extras;
        extras.shownCountries = stored;
        extras.minimumImportance = 2;
        // The copy is needed because extras is both the source of the choice and the target it is
        // written to.
        const ExtraSettings before = extras;
        ApplyFilterChoice(CurrentFilterChoice(extras), extras);
        EXPECT_EQ(extras, before);
    }
}

// The offer is the largest of 5, the highest importance stored and the current minimum, cut off at
// 10: {2, 7, 1} with minimum 1 gives 7, and {3} with minimum 8 gives 8.
struct HighestCase {
    std::vector<int32_t> importances;  // of the stored releases
    int32_t current;
    int32_t offered;
};

TEST(FilterChoice, OffersStarsUpToWhatTheReleasesReach) {
    const HighestCase cases[] = {
        {{}, 1, 5},         // no data yet: the feed's usual five
        {{0, 1, 3}, 1, 5},  // never fewer than five
        {{2, 7, 1}, 1, 7},  // a release with more
        {{3, 12}, 1, 10},   // no more than the extras file keeps
        {{3}, 8, 8},        // the stored minimum stays choosable
    };
    for (const HighestCase& c : cases) {
        IndicatorStore store;
        int32_t nextId = 1;
        for (size_t n = 0; n < c.importances.size(); ++n) {
            IndicatorRecord record;
            record.name = "指標" + std::to_string(n);
            record.importance = c.importances[n];
            record.releaseTime = 1767225600 + static_cast<int64_t>(n) * 60;
            store.add(record, nextId);
        }
        EXPECT_EQ(HighestImportanceOffered(store, c.current), c.offered)
            << c.importances.size() << " releases, minimum " << c.current;
    }
}

TEST(FilterChoice, LabelsSayFromHowManyStars) {
    EXPECT_EQ(ImportanceChoiceLabel(1), "すべて");  // releases without stars are shown too
    // From 2 upwards the label repeats the star once per step of the minimum, so 3 gives three
    // stars before the suffix.
    EXPECT_EQ(ImportanceChoiceLabel(2), "★★以上");
    EXPECT_EQ(ImportanceChoiceLabel(3), "★★★以上");
    EXPECT_EQ(ImportanceChoiceLabel(5), "★★★★★以上");
}

}  // namespace
