/*
 * Reads an item from a feed line and converts it to and from a store file line. Both line formats
 * are positional, so reading and writing must keep the same field order. Feed lines set the read
 * and announced state afresh, while file lines restore it from flag bits.
 */
#include "news/news_item.h"

#include "common/record_format.h"
#include "common/text.h"

bool iaNews::ReadFeedLine(std::string_view line) {
    if (!IsFeedLine(line)) {
        return false;
    }
    // One field buffer for all five cuts, so a missing separator repeats the previous field.
    std::string rest(line);
    std::string field;
    text::Cut(rest, field, kFeedFieldEnd);
    id = record::ParseDecimal(field);
    text::Cut(rest, field, kFeedFieldEnd);
    title = record::StorableText(field);
    text::Cut(rest, field, kFeedFieldEnd);
    text = record::StorableText(field);
    text::Cut(rest, field, kFeedFieldEnd);  // not used
    text::Cut(rest, field, kFeedFieldEnd);
    time = record::ParseDecimal(field);

    // The marker is three characters of its own, not the tail of a double-byte one.
    video = text.ends_with(kVideoItemMarker) &&
            text::BeginsCharacter(text, text.size() - kVideoItemMarker.size());
    if (video) {
        text.resize(text.size() - kVideoItemMarker.size());
        unread = false;
        announced = true;
    } else {
        unread = true;
        announced = false;
    }
    return true;
}

void iaNews::ReadFileLine(std::string_view line) {
    record::FieldReader fields(line);
    // The cast brings back the sign: an id of -1 is stored as FFFFFFFF and reads as -1 again.
    id = static_cast<int32_t>(record::ParseHex(fields.NextOrEmpty()));
    time = record::TimeFromLow32(record::ParseHex(fields.NextOrEmpty()));
    title = fields.NextOrEmpty();
    text = fields.NextOrEmpty();
    const uint32_t flags = record::ParseHex(fields.NextOrEmpty());
    unread = (flags & kUnreadFlag) != 0;
    announced = (flags & kAnnouncedFlag) != 0;
    video = (flags & kVideoFlag) != 0;
    present = false;
}

void iaNews::AppendFileLine(std::string& out) const {
    // A field added or moved here needs the same change in ReadFileLine, or older store files will
    // be misread.
    record::AppendHex(out, id);
    record::AppendTime(out, time);
    record::AppendText(out, title);
    record::AppendText(out, text);
    record::AppendHex(out, (unread ? kUnreadFlag : 0) | (announced ? kAnnouncedFlag : 0) |
                               (video ? kVideoFlag : 0));
}
