// Every known indicator release, ordered by release time as it was when the record was added;
// records with equal times stay in the order they were added ("store order"). Kept in
// "setting\iaindex2.dat". Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "calendar/indicator_record.h"

// Releases older than this (730 days) are dropped when the store is loaded.
inline constexpr int64_t INDICATOR_RETENTION = 63072000;

inline constexpr std::string_view kIndicatorStoreFile = "iaindex2.dat";

class IndicatorStore {
public:
    using Records = std::multimap<int64_t, IndicatorRecord>;

    // The first record in store order with the same name and country.
    IndicatorRecord* findSame(const IndicatorRecord& record);
    // The first record in store order with this id.
    IndicatorRecord* findById(int32_t id);
    const IndicatorRecord* findById(int32_t id) const;

    // Inserts a copy under its release time. An id of 0 is replaced by the first id at or above
    // `nextRecordId` that no record uses, and `nextRecordId` moves past it.
    IndicatorRecord& add(IndicatorRecord record, int32_t& nextRecordId);

    // Takes over the feed's values; alert state, done steps and id stay. The record keeps its
    // place in the store order even when its release time changed. Release time, name and
    // country of a stored record change only through here.
    void refreshFrom(IndicatorRecord& stored, const IndicatorRecord& newer);

    // alertOn := importance >= rank, on every record. Does not save.
    void applyAlertRank(int32_t rank);

    void clear();

    // Clears, then reads the file: duplicates of an earlier line and releases not later than
    // now - INDICATOR_RETENTION are dropped.
    void load(const std::string& path, int64_t now, int32_t& nextRecordId);
    // Replaces the file; a file that cannot be written is left as it was.
    void save(const std::string& path) const;

    // ORs `bits` into firedSteps of every record released at exactly `releaseTime`, then saves.
    void markSteps(int64_t releaseTime, uint32_t bits, const std::string& path);

    // The first record in store order released after `now` with alertOn set and not silenced.
    const IndicatorRecord* nextAlertCandidate(int64_t now) const;

    const Records& records() const { return records_; }
    size_t size() const { return records_.size(); }

private:
    // Name (viewing the stored record's own text) and country.
    using Identity = std::pair<std::string_view, int32_t>;
    struct IdentityHash {
        size_t operator()(const Identity& identity) const;
    };

    void Reindex();

    // Keeps `index[key]` at the first record in store order.
    template <typename Index, typename Key>
    static void IndexFirst(Index& index, const Key& key, Records::iterator added);

    Records records_;
    // First record in store order per identity and per id, so that loading and importing do not
    // walk the whole store for every line.
    std::unordered_map<Identity, Records::iterator, IdentityHash> byIdentity_;
    std::unordered_map<int32_t, Records::iterator> byId_;
    // False once a record's release time was changed in place: keys then no longer tell which
    // records are in the future.
    bool keysAreReleaseTimes_ = true;
};
