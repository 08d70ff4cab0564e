// Which releases the day list and the calendar's day marks show: the countries the user chose
// and a minimum number of stars. Only what is shown changes; alerts still sound for every ticked
// release, shown or not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calendar/indicator_record.h"
#include "model/extras_file.h"

class ReleaseFilter {
  public:
    // Shows every release.
    ReleaseFilter() = default;
    // `countries`: the country codes (IndicatorRecord::country) to show, nullopt for every
    // country. With a list, a release of a code not in it (-1, no country, included) is hidden;
    // an empty list hides every release. `minimumImportance`: the fewest stars shown; a release
    // without stars counts as one, so the lowest minimum, 1, shows every release.
    ReleaseFilter(std::optional<std::vector<int32_t>> countries, int32_t minimumImportance);
    // The user's choice as the extras file keeps it.
    explicit ReleaseFilter(const ExtraSettings& extras)
        : ReleaseFilter(extras.shownCountries, extras.minimumImportance) {}

    bool Shows(const IndicatorRecord& record) const;

  private:
    std::optional<std::vector<int32_t>> countries_;  // sorted
    int32_t minimumImportance_ = kLowestImportanceChoice;
};

// What the list shows under its releases when the filter hid some: "3件非表示"; empty for 0.
std::string HiddenNote(int hiddenCount);
