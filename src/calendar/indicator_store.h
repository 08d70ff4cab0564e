// Every known indicator release, ordered by release time as it was when the record was added;
// records with equal times stay in the order they were added ("store order"). Kept in
// "setting\iaindex2.dat". Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calendar/indicator_record.h"
#include "common/byte_buffer.h"
#include "common/first_entry_index.h"
#include "common/node_pool.h"

// Releases older than this (730 days) are dropped when the store is loaded.
inline constexpr int64_t INDICATOR_RETENTION = 63072000;

inline constexpr std::string_view kIndicatorStoreFile = "iaindex2.dat";

class IndicatorStore {
  public:
    // The nodes come from the store's own pool: loading makes tens of thousands at a time and
    // clear frees them all at once.
    using Records = std::multimap<int64_t, IndicatorRecord, std::less<int64_t>,
                                  PoolAllocator<std::pair<const int64_t, IndicatorRecord>>>;

    IndicatorStore();
    // A copy has the same records in the same store order, in its own pool.
    IndicatorStore(const IndicatorStore& other);
    IndicatorStore& operator=(const IndicatorStore& other);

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

    // Empties the store; what the user asked for, so a held-back file may be replaced.
    void clear();

    // Clears, then reads the file: duplicates of an earlier line and releases not later than
    // now - INDICATOR_RETENTION are dropped. A file that exists but cannot be read (locked by
    // another program, say) leaves the store empty and is held back from `save`: the user's
    // ticks in it must not be replaced by an empty store, until the user changes the data.
    void load(const std::string& path, int64_t now, int32_t& nextRecordId);
    // Replaces the file; a file that cannot be written is left as it was. False only when the
    // file could not be written (a held-back file is no failure).
    bool save(const std::string& path) const;
    // The user changed a record (an alert switched): the data is theirs to save now.
    void markChangedByUser() { unreadableFileKept_ = false; }

    // What a save followed by a load does, without the disk: the records in time order again,
    // expired and duplicate ones dropped, names decoded once more. A file held back by load
    // stays held back: the feed's data is not the user's.
    void rebuild(int64_t now, int32_t& nextRecordId);

    // ORs `bits` into firedSteps of every record released at exactly `releaseTime`, then saves;
    // false when the file could not be written (the marks stay in memory).
    bool markSteps(int64_t releaseTime, uint32_t bits, const std::string& path);

    // The first record in store order released after `now` with alertOn set and not silenced.
    const IndicatorRecord* nextAlertCandidate(int64_t now) const;

    const Records& records() const { return records_; }
    size_t size() const { return records_.size(); }

  private:
    using Entry = Records::value_type;
    // Store order: a record added under an equal key goes after the earlier ones, so only a
    // smaller key puts an entry before another.
    struct ComesEarlier {
        bool operator()(const Entry& a, const Entry& b) const { return a.first < b.first; }
    };
    using Index = FirstEntryIndex<Entry, ComesEarlier>;

    static uint64_t IdentityHash(std::string_view name, int32_t country);
    static uint64_t IdHash(int32_t id);
    size_t FindIdentity(uint64_t hash, std::string_view name, int32_t country) const;
    size_t FindId(int32_t id) const;

    // Adds under the release time and indexes it. `identitySlot` is FindIdentity's answer for
    // the record, after room for one more identity was reserved.
    Entry& Insert(IndicatorRecord&& record, int32_t& nextRecordId, uint64_t identityHash,
                  size_t identitySlot);
    // Makes the entry the one found by its id unless an earlier one in store order is.
    void IndexId(Entry& entry);
    void Reindex();
    // The file's bytes in fileBytes_, and the records read back from them.
    void FormatFileBytes() const;
    void ParseFileBytes(int64_t now, int32_t& nextRecordId);
    // rebuild for records whose texts the file keeps as they are, without the file's bytes.
    void RebuildInMemory(int64_t now, bool namesReadBackAsTheyAre);
    // Puts back, where a load would put them, the records taken out because their key is no
    // longer their release time.
    void PlaceMoved(std::vector<Records::node_type>& moved);

    // Declared before records_: the nodes live in it.
    NodePool pool_;
    Records records_;
    Index byIdentity_;  // name and country
    Index byId_;
    // The file's bytes while a load, save or rebuild works on them. Given back after each: they
    // are megabytes the gadget would otherwise hold all day for a save every few hours, whose
    // fresh buffer costs a millisecond or two of page faults.
    mutable ByteBuffer fileBytes_;
    // False once a record's release time was changed in place: keys then no longer tell which
    // records are in the future.
    bool keysAreReleaseTimes_ = true;
    bool unreadableFileKept_ = false;
    // Records dropped since the pool was last reset: their memory comes back only then.
    size_t droppedRecords_ = 0;
};
