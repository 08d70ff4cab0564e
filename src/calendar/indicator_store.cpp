#include "calendar/indicator_store.h"

#include <functional>
#include <vector>

#include "common/files.h"
#include "common/record_format.h"
#include "common/text.h"

namespace {

constexpr uint32_t kAlertOnFlag = 1u << 0;
constexpr uint32_t kSilencedFlag = 1u << 1;

IndicatorRecord ParseLine(std::string_view line) {
    // A field that has no 0x07 after it reads as empty.
    record::FieldReader fields(line);
    auto hex = [&fields] { return record::ParseHex(fields.NextOrEmpty()); };
    IndicatorRecord record;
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
    text::ReplaceAll(record.name, "&amp;", "&");
    return record;
}

void AppendLine(std::string& out, const IndicatorRecord& r) {
    record::AppendTime(out, r.releaseTime);
    record::AppendText(out, r.name);
    record::AppendText(out, r.forecast);
    record::AppendText(out, r.actual);
    record::AppendText(out, r.previous);
    record::AppendHex(out, r.country);
    record::AppendHex(out, r.importance);
    record::AppendHex(out, r.highlight);
    record::AppendHex(out, r.firedSteps);
    record::AppendHex(out, (r.alertOn ? kAlertOnFlag : 0) | (r.silenced ? kSilencedFlag : 0));
    record::AppendHex(out, r.id);
    out += '\n';
}

}  // namespace

size_t IndicatorStore::IdentityHash::operator()(const Identity& identity) const {
    return std::hash<std::string_view>()(identity.first) * 31 + std::hash<int32_t>()(identity.second);
}

template <typename Index, typename Key>
void IndicatorStore::IndexFirst(Index& index, const Key& key, Records::iterator added) {
    const auto [entry, inserted] = index.try_emplace(key, added);
    // A record added under an equal key goes after the earlier ones, so only a smaller key
    // makes it the first in store order.
    if (!inserted && added->first < entry->second->first) {
        entry->second = added;
    }
}

IndicatorRecord* IndicatorStore::findSame(const IndicatorRecord& record) {
    const auto found = byIdentity_.find(Identity(record.name, record.country));
    return found == byIdentity_.end() ? nullptr : &found->second->second;
}

IndicatorRecord* IndicatorStore::findById(int32_t id) {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : &found->second->second;
}

const IndicatorRecord* IndicatorStore::findById(int32_t id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : &found->second->second;
}

IndicatorRecord& IndicatorStore::add(IndicatorRecord copy, int32_t& nextRecordId) {
    if (copy.id == 0) {
        // 0 means "no id yet": handing it out would give the record a new id at every load.
        int32_t candidate = nextRecordId == 0 ? 1 : nextRecordId;
        while (candidate == 0 || byId_.count(candidate) != 0) {
            ++candidate;
        }
        copy.id = candidate;
        nextRecordId = candidate + 1;
    }
    // Files and feeds come mostly in time order: then the end is the place, found at once.
    const auto hint = records_.empty() || records_.rbegin()->first <= copy.releaseTime
                          ? records_.end()
                          : records_.upper_bound(copy.releaseTime);
    const auto added = records_.emplace_hint(hint, copy.releaseTime, std::move(copy));
    IndexFirst(byIdentity_, Identity(added->second.name, added->second.country), added);
    IndexFirst(byId_, added->second.id, added);
    return added->second;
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
    for (auto& [key, record] : records_) {
        record.alertOn = record.importance >= rank;
    }
}

void IndicatorStore::clear() {
    byIdentity_.clear();
    byId_.clear();
    records_.clear();
    keysAreReleaseTimes_ = true;
}

void IndicatorStore::Reindex() {
    byIdentity_.clear();
    byId_.clear();
    for (auto it = records_.begin(); it != records_.end(); ++it) {
        byIdentity_.try_emplace(Identity(it->second.name, it->second.country), it);
        byId_.try_emplace(it->second.id, it);
    }
}

void IndicatorStore::load(const std::string& path, int64_t now, int32_t& nextRecordId) {
    clear();
    std::string text;
    if (!files::ReadWhole(path, text, files::Mode::Text)) {
        return;
    }
    const int64_t oldest = now - INDICATOR_RETENTION;
    const size_t expectedRecords = text.size() / 64;  // lines are longer than that
    byIdentity_.reserve(expectedRecords);
    byId_.reserve(expectedRecords);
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
        IndicatorRecord record = ParseLine(line);
        if (record.releaseTime > oldest && findSame(record) == nullptr) {
            add(std::move(record), nextRecordId);
        }
    }
}

void IndicatorStore::save(const std::string& path) const {
    std::string text;
    text.reserve(records_.size() * 96);
    for (const auto& [key, record] : records_) {
        AppendLine(text, record);
    }
    files::SaveText(path, text);
}

void IndicatorStore::markSteps(int64_t releaseTime, uint32_t bits, const std::string& path) {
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
    save(path);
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
