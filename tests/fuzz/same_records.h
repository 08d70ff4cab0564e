// Record-by-record comparison of the stores, for the round trips the fuzz targets check.
#pragma once

#include <string>
#include <tuple>

#include "calendar/indicator_store.h"
#include "news/news_store.h"

namespace fuzz {

// The same records with the same keys in the same store order.
template <typename Records, typename Fields>
bool SameInOrder(const Records& a, const Records& b, Fields fields) {
    if (a.size() != b.size()) {
        return false;
    }
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || fields(i->second) != fields(j->second)) {
            return false;
        }
    }
    return true;
}

inline bool SameRecords(const IndicatorStore& a, const IndicatorStore& b) {
    return SameInOrder(a.records(), b.records(), [](const IndicatorRecord& r) {
        return std::tie(r.releaseTime, r.name, r.forecast, r.actual, r.previous, r.country,
                        r.importance, r.highlight, r.firedSteps, r.alertOn, r.silenced, r.id);
    });
}

// Every field a store file keeps ("present" it does not).
inline auto FileFields(const iaNews& n) {
    return std::tie(n.id, n.time, n.title, n.text, n.unread, n.announced, n.video);
}

inline bool SameFields(const iaNews& a, const iaNews& b) {
    return FileFields(a) == FileFields(b);
}

inline bool SameItems(const NewsStore& a, const NewsStore& b) {
    return SameInOrder(a.AllItems(), b.AllItems(), FileFields);
}

// A load decodes an escaped "&" in a name once more: such a store does not read back as itself.
inline bool AnyNameHoldsAnEscape(const IndicatorStore& store) {
    for (const auto& [time, record] : store.records()) {
        if (record.name.view().find("&amp;") != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace fuzz
