#include "calendar/indicator_store.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "common/files.h"
#include "common/os.h"
#include "common/record_format.h"
#include "common/text.h"

namespace {

constexpr uint32_t kAlertOnFlag = 1u << 0;
constexpr uint32_t kSilencedFlag = 1u << 1;

// What a read of the store file asks for at least, as files::ReadWhole does.
constexpr size_t kReadBlock = 524288;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

constexpr std::string_view kEscapedAmpersand = "&amp;";

// What every read of a name does.
// Whether a read could change the name.
bool NameHoldsAnEscape(const IndicatorRecord& record) {
    return record.name.view().find(kEscapedAmpersand) != std::string_view::npos;
}

void DecodeName(IndicatorRecord& record) {
    if (NameHoldsAnEscape(record)) {
        std::string name = record.name.str();
        text::ReplaceAll(name, kEscapedAmpersand, "&");
        record.name = name;
    }
}

// The release time as the file keeps it: the low 32 bits, read back unsigned.
int64_t StoredTime(int64_t releaseTime) {
    return record::TimeFromLow32(static_cast<uint32_t>(releaseTime));
}

// Whether the file gives back every text as it is: a line or field end inside one would split
// the record.
bool TextsReadBackWhole(const IndicatorRecord& r) {
    const auto splits = [](char byte) { return byte == '\n' || byte == record::kFieldEnd; };
    for (const CompactText* text : {&r.name, &r.forecast, &r.actual, &r.previous}) {
        if (std::ranges::any_of(text->view(), splits)) {
            return false;
        }
    }
    return true;
}

// Sets every field of `record` from the line, reusing its strings.
void ParseLine(std::string_view line, IndicatorRecord& record) {
    // A field that has no 0x07 after it reads as empty.
    record::FieldReader fields(line);
    auto hex = [&fields] { return record::ParseHex(fields.NextOrEmpty()); };
    record.releaseTime = record::TimeFromLow32(hex());
    record.name = fields.NextOrEmpty();
    record.forecast = fields.NextOrEmpty();
    record.actual = fields.NextOrEmpty();
    record.previous = fields.NextOrEmpty();
    record.country = static_cast<int32_t>(hex());
    record.importance = static_cast<int32_t>(hex());
    record.highlight = static_cast<int32_t>(hex());
    record.firedSteps = hex();
    const uint32_t flags = hex();
    record.alertOn = flags & kAlertOnFlag;
    record.silenced = flags & kSilencedFlag;
    record.id = static_cast<int32_t>(hex());
    DecodeName(record);
}

// "%08X" and the field end.
char* PutHex(char* out, uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = 7; i >= 0; --i, value >>= 4) {
        out[i] = kDigits[value & 0xF];
    }
    out[8] = record::kFieldEnd;
    return out + 9;
}

// The text as a text-mode write puts it on disk (every "\n" as "\r\n"), and the field end.
char* PutText(char* out, std::string_view text) {
    for (size_t end = text.find('\n'); end != text.npos; end = text.find('\n')) {
        std::memcpy(out, text.data(), end);
        out += end;
        *out++ = '\r';
        *out++ = '\n';
        text.remove_prefix(end + 1);
    }
    std::memcpy(out, text.data(), text.size());
    out += text.size();
    *out++ = record::kFieldEnd;
    return out;
}

// At most the bytes PutDiskLine writes for the record: every text byte a "\n" that takes two,
// the hexadecimal fields, four field ends and the line end.
size_t DiskLineLimit(const IndicatorRecord& r) {
    constexpr size_t kHexFields = 7;
    const size_t texts = r.name.size() + r.forecast.size() + r.actual.size() + r.previous.size();
    return kHexFields * 9 + 2 * texts + 4 + 2;
}

// Formats the line straight as it goes to disk: a store is megabytes, and converting the line
// ends in a second pass would copy it all again. Returns the end of what was written.
char* PutDiskLine(char* out, const IndicatorRecord& r) {
    out = PutHex(out, static_cast<uint32_t>(r.releaseTime));
    out = PutText(out, r.name);
    out = PutText(out, r.forecast);
    out = PutText(out, r.actual);
    out = PutText(out, r.previous);
    out = PutHex(out, static_cast<uint32_t>(r.country));
    out = PutHex(out, static_cast<uint32_t>(r.importance));
    out = PutHex(out, static_cast<uint32_t>(r.highlight));
    out = PutHex(out, r.firedSteps);
    out = PutHex(out, (r.alertOn ? kAlertOnFlag : 0) | (r.silenced ? kSilencedFlag : 0));
    out = PutHex(out, static_cast<uint32_t>(r.id));
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

}  // namespace

// --- file bytes

bool IndicatorStore::FileBytes::Read(const std::string& path) {
    const std::unique_ptr<std::FILE, FileCloser> file(os::OpenFile(path, "rb"));
    if (!file) {
        return false;
    }
    size_ = 0;
    while (true) {
        const size_t wanted = std::max(capacity_ - size_, kReadBlock);
        const size_t got = std::fread(Room(wanted), 1, wanted, file.get());
        size_ += got;
        if (got < wanted) {
            break;
        }
    }
    return !std::ferror(file.get());
}

void IndicatorStore::FileBytes::Grow(size_t count) {
    // An empty buffer gets what is asked for; a filling one doubles, so that appending stays
    // linear.
    const size_t capacity = size_ == 0 ? count : std::max(capacity_ * 2, size_ + count);
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (size_ != 0) {
        std::memcpy(grown.get(), bytes_.get(), size_);
    }
    bytes_ = std::move(grown);
    capacity_ = capacity;
}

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

void IndicatorStore::Index::Reserve(size_t count) {
    if (count <= slots.size() / 4 * 3) {
        return;
    }
    int bits = 4;
    while ((size_t{1} << bits) / 4 * 3 < count) {
        ++bits;
    }
    std::vector<Slot> grown(size_t{1} << bits);
    const int grownShift = 64 - bits;
    const size_t mask = grown.size() - 1;
    for (const Slot& slot : slots) {
        if (slot.entry != nullptr) {
            size_t i = static_cast<size_t>(slot.hash >> grownShift);
            while (grown[i].entry != nullptr) {
                i = (i + 1) & mask;
            }
            grown[i] = slot;
        }
    }
    slots.swap(grown);
    shift = grownShift;
}

void IndicatorStore::Index::Prefetch(uint64_t hash) const {
#if defined(__GNUC__)
    if (!slots.empty()) {
        __builtin_prefetch(&slots[static_cast<size_t>(hash >> shift)]);
    }
#else
    (void)hash;
#endif
}

void IndicatorStore::Index::Clear() {
    if (used != 0) {
        std::fill(slots.begin(), slots.end(), Slot{});
        used = 0;
    }
}

template <typename Same>
size_t IndicatorStore::Index::Find(uint64_t hash, Same same) const {
    const size_t mask = slots.size() - 1;
    for (size_t i = static_cast<size_t>(hash >> shift);; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        if (slot.entry == nullptr || (slot.hash == hash && same(*slot.entry))) {
            return i;
        }
    }
}

void IndicatorStore::Index::Remove(uint64_t hash, const Entry& entry) {
    const size_t mask = slots.size() - 1;
    size_t hole = Find(hash, [&entry](const Entry& held) { return &held == &entry; });
    // The slots after it up to the next free one move up into the hole unless their home lies
    // after it: a look-up must meet no free slot between a key's home and the key.
    for (size_t i = (hole + 1) & mask; slots[i].entry != nullptr; i = (i + 1) & mask) {
        const size_t home = static_cast<size_t>(slots[i].hash >> shift);
        if (((i - home) & mask) >= ((i - hole) & mask)) {
            slots[hole] = slots[i];
            hole = i;
        }
    }
    slots[hole] = Slot{};
    --used;
}

void IndicatorStore::Index::KeepFirst(size_t at, uint64_t hash, Entry& added) {
    Slot& slot = slots[at];
    if (slot.entry == nullptr) {
        slot = {hash, &added};
        ++used;
    } else if (added.first < slot.entry->first) {
        // A record added under an equal key goes after the earlier ones, so only a smaller key
        // makes it the first in store order.
        slot.entry = &added;
    }
}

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
    if (byIdentity_.used == 0) {
        return nullptr;
    }
    const Slot& slot = byIdentity_.slots[FindIdentity(IdentityHash(record.name, record.country),
                                                      record.name, record.country)];
    return slot.entry == nullptr ? nullptr : &slot.entry->second;
}

IndicatorRecord* IndicatorStore::findById(int32_t id) {
    return const_cast<IndicatorRecord*>(std::as_const(*this).findById(id));
}

const IndicatorRecord* IndicatorStore::findById(int32_t id) const {
    if (byId_.used == 0) {
        return nullptr;
    }
    const Slot& slot = byId_.slots[FindId(id)];
    return slot.entry == nullptr ? nullptr : &slot.entry->second;
}

IndicatorRecord& IndicatorStore::add(IndicatorRecord copy, int32_t& nextRecordId) {
    byIdentity_.Reserve(byIdentity_.used + 1);
    const uint64_t hash = IdentityHash(copy.name, copy.country);
    const size_t identitySlot = FindIdentity(hash, copy.name, copy.country);
    return Insert(std::move(copy), nextRecordId, hash, identitySlot).second;
}

IndicatorStore::Entry& IndicatorStore::Insert(IndicatorRecord&& record, int32_t& nextRecordId,
                                              uint64_t identityHash, size_t identitySlot) {
    byId_.Reserve(byId_.used + 1);
    if (record.id == 0) {
        // Ids are 1 to INT32_MAX: 0 means "no id yet" (handing it out would give the record a
        // new id at every load), and the counter comes from the settings file, which may hold
        // anything. After the largest id the count starts at 1 again, skipping ids in use.
        const auto following = [](int32_t id) {
            return id == std::numeric_limits<int32_t>::max() ? 1 : id + 1;
        };
        int32_t candidate = nextRecordId > 0 ? nextRecordId : 1;
        while (byId_.slots[FindId(candidate)].entry != nullptr) {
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
    if (fileBytes_.Read(path)) {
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
        if (!TextsReadBackWhole(record)) {
            textsReadBackWhole = false;
            break;
        }
        namesReadBackAsTheyAre = namesReadBackAsTheyAre && !NameHoldsAnEscape(record);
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
    const bool identitiesStay = namesReadBackAsTheyAre && byIdentity_.used == records_.size();
    const bool idsStay = byId_.used == records_.size();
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
        record.releaseTime = StoredTime(record.releaseTime);
        bool kept = record.releaseTime > oldest;
        if (kept && !identitiesStay) {
            DecodeName(record);
            const uint64_t hash = IdentityHash(record.name, record.country);
            const size_t slot = FindIdentity(hash, record.name, record.country);
            kept = byIdentity_.slots[slot].entry == nullptr;  // else a later duplicate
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
        byIdentity_.Reserve(byIdentity_.used + 1);
        const IndicatorRecord& record = parsed.record;
        const size_t slot = FindIdentity(parsed.identityHash, record.name, record.country);
        if (byIdentity_.slots[slot].entry == nullptr) {  // else a duplicate: dropped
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
        ParseLine(line, parsed.record);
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
        fileBytes_.Commit(PutDiskLine(fileBytes_.Room(DiskLineLimit(record)), record));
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
