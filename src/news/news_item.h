// One news item or notice, as the feeds deliver it and the store files keep it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Feed lines hold five fields, each followed by this separator.
inline constexpr std::string_view kFeedFieldEnd = "<<>>";
// A body ending in this marks an item that carries an embedded video.
inline constexpr std::string_view kVideoItemMarker = "XCF";

// Flag bits of a store file line.
inline constexpr uint32_t kUnreadFlag = 1u << 0;
inline constexpr uint32_t kAnnouncedFlag = 1u << 1;
inline constexpr uint32_t kVideoFlag = 1u << 2;

// iaNews: one news item or notice record.
struct iaNews {
    int32_t id = 0;    // identity within its feed
    int64_t time = 0;  // publication time, seconds since 1970 UTC
    std::string title;
    std::string text;  // HTML fragment
    bool unread = true;
    bool announced = false;  // the sound and balloon for new items were given
    bool video = false;
    bool present = false;  // listed by a merged feed; never stored

    // Whether a feed line holds an item at all: it has a field separator.
    static bool IsFeedLine(std::string_view line) {
        return line.find(kFeedFieldEnd) != std::string_view::npos;
    }

    // A feed line: id, title, text, (unused), time, each followed by "<<>>". A missing
    // separator leaves its field as the previous one read (empty before the first). A text
    // ending in "XCF" (three characters of their own, not the tail of a double-byte one) loses
    // the marker and makes the item a video item, read and announced.
    // False, with the item unchanged, for a line that is no feed line.
    bool ReadFeedLine(std::string_view line);

    // A store file line: id, time (low 32 bits), title, text, flags; ids and times as "%08X",
    // each field followed by 0x07. Missing fields read as empty or 0; present stays clear.
    void ReadFileLine(std::string_view line);
    // Appends the file line without its line end.
    void AppendFileLine(std::string& out) const;
};
