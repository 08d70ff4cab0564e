/*
 * Turns an indicator record into its line of the store file and back. Put and Parse go through the
 * fields in the same fixed order and nothing in a line names a field, so a change to one needs the
 * same change in the other. The remaining functions let a rebuild in memory foresee what that
 * round trip does to a record.
 */
#include "calendar/indicator_line.h"

#include <algorithm>
#include <string>

#include "common/text.h"

namespace indicator_line {
namespace {

constexpr uint32_t kAlertOnFlag = 1u << 0;
constexpr uint32_t kSilencedFlag = 1u << 1;

constexpr std::string_view kEscapedAmpersand = "&amp;";

}  // namespace

void Parse(std::string_view line, IndicatorRecord& record) {
    record::FieldReader fields(line);
    // Each call takes the next field, so the order of the statements below is the file's layout.
    auto hex = [&fields] { return record::ParseHex(fields.NextOrEmpty()); };
    record.releaseTime = record::TimeFromLow32(hex());
    record.name = fields.NextOrEmpty();
    record.forecast = fields.NextOrEmpty();
    record.actual = fields.NextOrEmpty();
    record.previous = fields.NextOrEmpty();
    // A country of -1 stands in the file as FFFFFFFF; the cast makes it -1 again.
    record.country = static_cast<int32_t>(hex());
    record.importance = static_cast<int32_t>(hex());
    record.highlight = static_cast<int32_t>(hex());
    record.firedSteps = hex();
    const uint32_t flags = hex();
    // Other bits are dropped: flags of 5 read as alert on, not silenced, and Put writes them back
    // as 1.
    record.alertOn = flags & kAlertOnFlag;
    record.silenced = flags & kSilencedFlag;
    record.id = static_cast<int32_t>(hex());
    DecodeName(record);
}

size_t PutLimit(const IndicatorRecord& r) {
    // Put checks no bounds, so another number field there must raise this count.
    constexpr size_t kHexFields = 7;
    return kHexFields * record::kHexFieldSize + record::DiskTextLimit(r.name.size()) +
           record::DiskTextLimit(r.forecast.size()) + record::DiskTextLimit(r.actual.size()) +
           record::DiskTextLimit(r.previous.size()) + 2;
}

char* Put(char* out, const IndicatorRecord& r) {
    out = record::PutHex(out, static_cast<uint32_t>(r.releaseTime));
    out = record::PutDiskText(out, r.name);
    out = record::PutDiskText(out, r.forecast);
    out = record::PutDiskText(out, r.actual);
    out = record::PutDiskText(out, r.previous);
    out = record::PutHex(out, static_cast<uint32_t>(r.country));
    out = record::PutHex(out, static_cast<uint32_t>(r.importance));
    out = record::PutHex(out, static_cast<uint32_t>(r.highlight));
    out = record::PutHex(out, r.firedSteps);
    out = record::PutHex(out, (r.alertOn ? kAlertOnFlag : 0) | (r.silenced ? kSilencedFlag : 0));
    out = record::PutHex(out, static_cast<uint32_t>(r.id));
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

bool NameHoldsAnEscape(const IndicatorRecord& record) {
    return record.name.view().find(kEscapedAmpersand) != std::string_view::npos;
}

// Put does not escape again, so a decoded name is saved with its plain "&".
void DecodeName(IndicatorRecord& record) {
    if (NameHoldsAnEscape(record)) {
        std::string name = record.name.str();
        text::ReplaceAll(name, kEscapedAmpersand, "&");
        record.name = name;
    }
}

// On false the store rebuilds through the file's bytes, where a name "A\nB" breaks into two lines.
bool TextsReadBackWhole(const IndicatorRecord& r) {
    const auto splits = [](char byte) { return byte == '\n' || byte == record::kFieldEnd; };
    for (const CompactText* text : {&r.name, &r.forecast, &r.actual, &r.previous}) {
        if (std::ranges::any_of(text->view(), splits)) {
            return false;
        }
    }
    return true;
}

}  // namespace indicator_line
