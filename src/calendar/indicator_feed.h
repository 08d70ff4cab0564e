// The indicator schedule "iadat2.dat" from the data server, imported into the store: lines of
// nine "##"-separated fields (date, local time, country, title, red flag, actual, forecast,
// previous, stars), Shift-JIS.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/indicator_store.h"
#include "common/message_sink.h"

// The text shown when a line's date or time cannot be read.
inline constexpr std::string_view kIndicatorFeedDateError =
    "指標データを正しく読み込めませんでした。\n日付または時刻が読み取れない行があります。";

std::string feedUrl(std::string_view serverBaseUrl);

// What an import did to a release the user ticked: moved it, or brought its actual result.
struct TickedReleaseChange {
    enum class Kind { Moved, ResultArrived };
    Kind kind;
    int32_t id;                // the record's id, which the rebuild keeps
    int64_t previousTime = 0;  // Moved: the release time before the import
    bool operator==(const TickedReleaseChange&) const = default;
};

struct ImportContext {
    IndicatorStore& store;
    int32_t alertRank;
    int32_t& nextRecordId;
    int64_t now;
    MessageSink& messages;
    // When given, receives the changes to ticked releases, in the feed's order.
    std::vector<TickedReleaseChange>* tickedChanges = nullptr;
};

// True when a downloaded body is the indicator feed: whole lines, no web page, and a line whose
// date and time read, or a header block with no line after it (a feed of no releases). A
// portal's page, an empty body or one cut mid-line is no feed: a failed fetch, not imported.
bool IsIndicatorFeed(std::string_view body);

// Refreshes known releases and adds new ones, then rebuilds the store as its file would read
// back; the caller saves. A line whose date or time cannot be read ends the import there with an
// error shown: the records taken so far stay in memory, nothing is rebuilt, and false is
// returned.
bool importText(std::string_view body, const ImportContext& context);
