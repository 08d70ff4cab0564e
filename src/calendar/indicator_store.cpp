#include "calendar/indicator_store.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "calendar/indicator_line.h"
#include "common/files.h"
#include "common/os.h"

IndicatorStore::IndicatorStore() : records_(Records::allocator_type(pool_)) {}

IndicatorStore::IndicatorStore(const IndicatorStore& other) : IndicatorStore() {
    *this = other;
}

IndicatorStore& IndicatorStore::operator=(const IndicatorStore& other) {
    if (this == &other) {
        return *this;
    }
    clear();
    try {
        for (const auto& [key, record] : other.records_) {
            records_.emplace_hint(records_.end(), key, record);
        }
        Reindex();
    } catch (...) {
        clear();
        throw;
    }
    keysAreReleaseTimes_ = other.keysAreReleaseTimes_;
    return *this;
}

// --- indexes

uint64_t IndicatorStore::IdentityHash(std::string_view name, int32_t country) {
    // Eight bytes at a time, each step a bijection of the state, then a full avalanche so that
    // the top bits (the home slot) depend on every byte.
    constexpr uint64_t kMultiplier = 0x9FB21C651E98DF25;
    uint64_t h =
        (static_cast<uint64_t>(static_cast<uint32_t>(country)) << 32 | name.size()) * kMultiplier;
    const char* bytes = name.data();
    size_t left = name.size();
    for (; left >= 8; bytes += 8, left -= 8) {
        uint64_t word;
        std::memcpy(&word, bytes, 8);
        h = (h ^ word) * kMultiplier;
        h ^= h >> 32;
    }
    if (left > 0) {
        uint64_t word = 0;
        std::memcpy(&word, bytes, left);
        h = (h ^ word) * kMultiplier;
        h ^= h >> 32;
    }
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9;
    h ^= h >> 32;
    h *= 0x94D049BB133111EB;
    return h ^ (h >> 31);
}

uint64_t IndicatorStore::IdHash(int32_t id) {
    // One-to-one: equal hashes mean equal ids, so a look-up never reads the record.
    return static_cast<uint64_t>(static_cast<uint32_t>(id)) * 0x9E3779B97F4A7C15;
}

size_t IndicatorStore::FindIdentity(uint64_t hash, std::string_view name, int32_t country) const {
    return byIdentity_.Find(hash, [name, country](const Entry& entry) {
        return entry.second.country == country && entry.second.name == name;
    });
}

size_t IndicatorStore::FindId(int32_t id) const {
    return byId_.Find(IdHash(id), [](const Entry&) { return true; });
}

// --- store

IndicatorRecord* IndicatorStore::findSame(const IndicatorRecord& record) {
    if (byIdentity_.Size() == 0) {
        return nullptr;
    }
    Entry* const first = byIdentity_.At(
        FindIdentity(IdentityHash(record.name, record.country), record.name, record.country));
    return first == nullptr ? nullptr : &first->second;
}

IndicatorRecord* IndicatorStore::findById(int32_t id) {
    return const_cast<IndicatorRecord*>(std::as_const(*this).findById(id));
}

const IndicatorRecord* IndicatorStore::findById(int32_t id) const {
    if (byId_.Size() == 0) {
        return nullptr;
    }
    const Entry* const first = byId_.At(FindId(id));
    return first == nullptr ? nullptr : &first->second;
}

IndicatorRecord& IndicatorStore::add(IndicatorRecord copy, int32_t& nextRecordId) {
    byIdentity_.Reserve(byIdentity_.Size() + 1);
    const uint64_t hash = IdentityHash(copy.name, copy.country);
    const size_t identitySlot = FindIdentity(hash, copy.name, copy.country);
    return Insert(std::move(copy), nextRecordId, hash, identitySlot).second;
}

IndicatorStore::Entry& IndicatorStore::Insert(IndicatorRecord&& record, int32_t& nextRecordId,
                                              uint64_t identityHash, size_t identitySlot) {
    byId_.Reserve(byId_.Size() + 1);
    if (record.id == 0) {
        // Ids are 1 to INT32_MAX: 0 means "no id yet" (handing it out would give the record a
        // new id at every load), and the counter comes from the settings file, which may hold
        // anything. After the largest id the count starts at 1 again, skipping ids in use.
        const auto following = [](int32_t id) {
            return id == std::numeric_limits<int32_t>::max() ? 1 : id + 1;
        };
        int32_t candidate = nextRecordId > 0 ? nextRecordId : 1;
        while (byId_.At(FindId(candidate)) != nullptr) {
            candidate = following(candidate);
        }
        record.id = candidate;
        nextRecordId = following(candidate);
    }
    // Files and feeds come mostly in time order: then the end is the place, found at once.
    const int64_t key = record.releaseTime;
    const auto hint = records_.empty() || records_.rbegin()->first <= key
                          ? records_.end()
                          : records_.upper_bound(key);
    Entry& added = *records_.emplace_hint(hint, key, std::move(record));
    byIdentity_.KeepFirst(identitySlot, identityHash, added);
    IndexId(added);
    return added;
}

void IndicatorStore::IndexId(Entry& entry) {
    const int32_t id = entry.second.id;
    byId_.KeepFirst(FindId(id), IdHash(id), entry);
}

void IndicatorStore::refreshFrom(IndicatorRecord& stored, const IndicatorRecord& newer) {
    const bool sameIdentity = stored.SameIndicator(newer);
    if (stored.releaseTime != newer.releaseTime) {
        keysAreReleaseTimes_ = false;
    }
    stored.releaseTime = newer.releaseTime;
    if (!sameIdentity) {
        stored.name = newer.name;  // the index looks at this text: reindexed below
    }
    stored.forecast = newer.forecast;
    stored.actual = newer.actual;
    stored.previous = newer.previous;
    stored.country = newer.country;
    stored.importance = newer.importance;
    stored.highlight = newer.highlight;
    if (!sameIdentity) {
        Reindex();
    }
}

void IndicatorStore::applyAlertRank(int32_t rank) {
    unreadableFileKept_ = false;  // the user's new rank re-marks every record
    for (auto& [key, record] : records_) {
        record.alertOn = record.importance >= rank;
    }
}

void IndicatorStore::clear() {
    byIdentity_.Clear();
    byId_.Clear();
    records_.clear();
    pool_.Reset();
    droppedRecords_ = 0;
    keysAreReleaseTimes_ = true;
    unreadableFileKept_ = false;
}

void IndicatorStore::Reindex() {
    byIdentity_.Clear();
    byId_.Clear();
    byIdentity_.Reserve(records_.size());
    byId_.Reserve(records_.size());
    for (Entry& entry : records_) {
        const IndicatorRecord& record = entry.second;
        const uint64_t hash = IdentityHash(record.name, record.country);
        byIdentity_.KeepFirst(FindIdentity(hash, record.name, record.country), hash, entry);
        IndexId(entry);
    }
}

void IndicatorStore::load(const std::string& path, int64_t now, int32_t& nextRecordId) {
    clear();
    // Read as it is on disk: the "\r" of each "\r\n" goes with the other trailing "\r"s below.
    if (fileBytes_.ReadFile(path)) {
        ParseFileBytes(now, nextRecordId);
    } else {
        unreadableFileKept_ = os::PathExists(path);
    }
    fileBytes_.Release();
}

void IndicatorStore::rebuild(int64_t now, int32_t& nextRecordId) {
    // What the file would change, known before anything is changed.
    bool textsReadBackWhole = true;
    bool namesReadBackAsTheyAre = true;
    for (const auto& [key, record] : records_) {
        if (!indicator_line::TextsReadBackWhole(record)) {
            textsReadBackWhole = false;
            break;
        }
        namesReadBackAsTheyAre = namesReadBackAsTheyAre && !indicator_line::NameHoldsAnEscape(record);
    }
    // Through the file's bytes only where memory cannot give the same records, and when the
    // pool holds more dropped records than live ones: the gadget imports for months without a
    // load, and only a clear gives their memory back.
    if (textsReadBackWhole && droppedRecords_ <= records_.size()) {
        RebuildInMemory(now, namesReadBackAsTheyAre);
        return;
    }
    FormatFileBytes();
    // A feed's data is not the user's: a file that could not be read stays held back.
    const bool heldBack = unreadableFileKept_;
    clear();
    ParseFileBytes(now, nextRecordId);
    fileBytes_.Release();
    unreadableFileKept_ = heldBack;
}

// Every stored record has an id (add and load give one), so unlike a load this hands out none.
void IndicatorStore::RebuildInMemory(int64_t now, bool namesReadBackAsTheyAre) {
    // An index in which every record has a key of its own stays as it is but for the dropped
    // records: no duplicate is found through it, and no order decides which record it holds.
    // Otherwise it is made anew, by the names as a load decodes them and in the new order.
    const bool identitiesStay = namesReadBackAsTheyAre && byIdentity_.Size() == records_.size();
    const bool idsStay = byId_.Size() == records_.size();
    if (!identitiesStay) {
        byIdentity_.Clear();
        byIdentity_.Reserve(records_.size());
    }
    if (!idsStay) {
        byId_.Clear();
        byId_.Reserve(records_.size());
    }
    const int64_t oldest = now - INDICATOR_RETENTION;
    // The records in store order stand for the file's lines, and each is read as a load reads
    // its line; one whose time is no longer its key is taken out and placed afterwards.
    std::vector<Records::node_type> moved;
    for (auto it = records_.begin(); it != records_.end();) {
        IndicatorRecord& record = it->second;
        record.releaseTime = indicator_line::StoredTime(record.releaseTime);
        bool kept = record.releaseTime > oldest;
        if (kept && !identitiesStay) {
            indicator_line::DecodeName(record);
            const uint64_t hash = IdentityHash(record.name, record.country);
            const size_t slot = FindIdentity(hash, record.name, record.country);
            kept = byIdentity_.At(slot) == nullptr;  // else a later duplicate
            if (kept) {
                byIdentity_.KeepFirst(slot, hash, *it);
            }
        }
        if (!kept) {
            if (identitiesStay) {
                byIdentity_.Remove(IdentityHash(record.name, record.country), *it);
            }
            if (idsStay) {
                byId_.Remove(IdHash(record.id), *it);
            }
            it = records_.erase(it);
            ++droppedRecords_;
        } else if (it->first == record.releaseTime) {
            ++it;
        } else {
            moved.push_back(records_.extract(it++));
        }
    }
    PlaceMoved(moved);
    if (!idsStay) {
        for (Entry& entry : records_) {
            IndexId(entry);
        }
    }
    keysAreReleaseTimes_ = true;
}

void IndicatorStore::PlaceMoved(std::vector<Records::node_type>& moved) {
    // A load keeps records of equal time in the order of their lines, the store order. The
    // moved ones came out in that order, which a stable sort keeps. The records that stayed at
    // a time all have it as their key, so a moved record goes before them when its old key is
    // smaller and after them when it is larger. Places are taken before any insertion, among
    // those records.
    std::stable_sort(moved.begin(), moved.end(), [](const auto& a, const auto& b) {
        return a.mapped().releaseTime < b.mapped().releaseTime;
    });
    std::vector<Records::const_iterator> places;
    places.reserve(moved.size());
    for (const Records::node_type& node : moved) {
        const int64_t time = node.mapped().releaseTime;
        places.push_back(node.key() < time ? records_.lower_bound(time)
                                           : records_.upper_bound(time));
    }
    // Each goes just before its place, after the moved ones put there before it.
    for (size_t i = 0; i < moved.size(); ++i) {
        moved[i].key() = moved[i].mapped().releaseTime;
        records_.insert(places[i], std::move(moved[i]));
    }
}

void IndicatorStore::ParseFileBytes(int64_t now, int32_t& nextRecordId) {
    const std::string_view text = fileBytes_.View();
    const int64_t oldest = now - INDICATOR_RETENTION;
    const size_t expectedRecords = text.size() / 80;  // about a line; the indexes grow if needed
    byIdentity_.Reserve(expectedRecords);
    byId_.Reserve(expectedRecords);

    // A parsed line waits a few lines before it is looked up and added, so that its index
    // slots, random places in tables of megabytes, are fetched from memory meanwhile.
    struct Parsed {
        IndicatorRecord record;
        uint64_t identityHash = 0;
    };
    constexpr size_t kLookAhead = 4;
    std::array<Parsed, kLookAhead> waiting;
    size_t oldestWaiting = 0;
    size_t waitingCount = 0;
    auto addOldest = [&] {
        Parsed& parsed = waiting[oldestWaiting];
        oldestWaiting = (oldestWaiting + 1) % kLookAhead;
        --waitingCount;
        byIdentity_.Reserve(byIdentity_.Size() + 1);
        const IndicatorRecord& record = parsed.record;
        const size_t slot = FindIdentity(parsed.identityHash, record.name, record.country);
        if (byIdentity_.At(slot) == nullptr) {  // else a duplicate: dropped
            Insert(std::move(parsed.record), nextRecordId, parsed.identityHash, slot);
        }
    };

    std::string_view rest = text;
    for (size_t end = rest.find('\n'); end != rest.npos; end = rest.find('\n')) {
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        while (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        if (waitingCount == kLookAhead) {
            addOldest();
        }
        Parsed& parsed = waiting[(oldestWaiting + waitingCount) % kLookAhead];
        indicator_line::Parse(line, parsed.record);
        if (parsed.record.releaseTime <= oldest) {
            continue;
        }
        parsed.identityHash = IdentityHash(parsed.record.name, parsed.record.country);
        byIdentity_.Prefetch(parsed.identityHash);
        if (parsed.record.id != 0) {
            byId_.Prefetch(IdHash(parsed.record.id));
        }
        ++waitingCount;
    }
    while (waitingCount > 0) {
        addOldest();
    }
}

void IndicatorStore::FormatFileBytes() const {
    fileBytes_.Clear();
    fileBytes_.Room(records_.size() * 100);  // about the whole file, so that it grows at most once
    for (const auto& [key, record] : records_) {
        fileBytes_.Commit(
            indicator_line::Put(fileBytes_.Room(indicator_line::PutLimit(record)), record));
    }
}

bool IndicatorStore::save(const std::string& path) const {
    if (unreadableFileKept_) {
        return true;
    }
    FormatFileBytes();
    const bool saved = files::SaveAtomically(path, fileBytes_.View());
    fileBytes_.Release();
    return saved;
}

bool IndicatorStore::markSteps(int64_t releaseTime, uint32_t bits, const std::string& path) {
    if (keysAreReleaseTimes_) {
        const auto [first, last] = records_.equal_range(releaseTime);
        for (auto it = first; it != last; ++it) {
            it->second.firedSteps |= bits;
        }
    } else {
        for (auto& [key, record] : records_) {
            if (record.releaseTime == releaseTime) {
                record.firedSteps |= bits;
            }
        }
    }
    return save(path);
}

const IndicatorRecord* IndicatorStore::nextAlertCandidate(int64_t now) const {
    // While every key is its record's release time, the records not later than now all come
    // first in store order and can be skipped at once.
    auto it = keysAreReleaseTimes_ ? records_.upper_bound(now) : records_.begin();
    for (; it != records_.end(); ++it) {
        const IndicatorRecord& record = it->second;
        if (record.releaseTime > now && record.alertOn && !record.silenced) {
            return &record;
        }
    }
    return nullptr;
}
