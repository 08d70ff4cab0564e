// News items or notices ordered by time; items with equal times stay in the order they were
// inserted, the newest is the last. Two instances: the news store (kind 1, "iasnews.dat") and
// the notice store (kind 0, "ianews.dat"), both in "setting". Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "news/news_item.h"

inline constexpr uint8_t kNewsStoreKind = 1;
inline constexpr uint8_t kNoticeStoreKind = 0;

inline constexpr std::string_view kNewsStoreFile = "iasnews.dat";
inline constexpr std::string_view kNoticeStoreFile = "ianews.dat";

// True when a fetch result (the HTTP header, when present, is cut off) is a news or notice feed
// that may be merged: whole lines, no web page, and after a header line either an item line
// among those a merge reads or nothing at all (a feed that lists no item). A portal's page, a
// body cut mid-line or an empty text is no feed: taken in, it would delete every item.
bool IsNewsFeed(std::string_view result);

class NewsStore {
  public:
    using Items = std::multimap<int64_t, iaNews>;

    explicit NewsStore(uint8_t kind) : kind_(kind) {}

    uint8_t Kind() const { return kind_; }
    // The store's file name in "setting"; the kind selects it and nothing else.
    std::string_view FileName() const {
        return kind_ == kNewsStoreKind ? kNewsStoreFile : kNoticeStoreFile;
    }

    // Clears the store, then inserts every item of the file; a missing file leaves it empty. A
    // file that exists but cannot be read leaves it empty too, and is held back from Save for
    // the rest of the run: its read marks must not be replaced by what the feeds bring.
    void Load(const std::string& path);
    // Replaces the file, one line per item in store order. A file that cannot be written is
    // left as it was (false); a held-back file is no failure.
    bool Save(const std::string& path) const;

    // Takes in a feed result (the HTTP header, when present, is cut off; the first line is a
    // header; the first empty line ends it): listed items are refreshed (unread and announced
    // stay, so does the place in the store order) or inserted; then every item not marked
    // present is removed and the store is saved. For notices the marks are cleared first, so
    // a notice survives only when this feed lists it; news items keep the mark from any merge
    // of this run, while those read from the file lose it at the first merge not listing them.
    // False when the file could not be written (the merge stays in memory). Callers merge only
    // what IsNewsFeed accepts.
    bool MergeFeed(std::string_view feed, bool notices, const std::string& path);

    // The first item in store order with this id.
    iaNews* FindById(int32_t id);
    // The n-th item from the newest (0 = newest); none when the store holds n items or fewer.
    iaNews* Newest(size_t n);
    const iaNews* Newest(size_t n) const;

    int CountUnread() const;
    // Walking from the newest item, the position (0 = newest) of the n-th unread one (n from
    // 0), or -1 when there are not that many.
    int UnreadPosition(int n) const;

    // True when an item is unread, not announced and later than `previousFetch`.
    bool HasNewItems(int64_t previousFetch) const;
    // The newest of those items; none when there is none.
    const iaNews* NewestNewItem(int64_t previousFetch) const;

    // Not saved by themselves.
    void MarkAllAnnounced();
    void MarkAllRead();

    // Inserts a copy under the item's time, after the items with the same time.
    iaNews& Insert(const iaNews& item);
    void Clear() { items_.clear(); }

    size_t Size() const { return items_.size(); }
    const Items& AllItems() const { return items_; }

  private:
    uint8_t kind_;
    Items items_;
    bool unreadableFileKept_ = false;
};
