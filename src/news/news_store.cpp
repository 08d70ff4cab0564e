#include "news/news_store.h"

#include <iterator>
#include <unordered_map>

#include "common/files.h"
#include "common/os.h"
#include "net/feed_body.h"
#include "net/http_client.h"

namespace {

// Id, time and flags with their field ends, the two text field ends and "\r\n".
constexpr size_t kFixedLineBytes = 3 * 9 + 2 + 2;

// What a text-mode write puts on disk: every "\n" as "\r\n".
void AppendDiskText(std::string& out, std::string_view text) {
    for (size_t end = text.find('\n'); end != text.npos; end = text.find('\n')) {
        out.append(text.substr(0, end));
        out += "\r\n";
        text.remove_prefix(end + 1);
    }
    out.append(text);
}

// Calls `take` with every line a merge reads: the first line is the feed's header; after it
// each line ended by "\n", up to the first empty one.
template <typename Take>
void ForEachListedLine(std::string_view body, Take take) {
    size_t start = body.find('\n');
    while (start != std::string_view::npos) {
        ++start;
        const size_t end = body.find('\n', start);
        if (end == std::string_view::npos || end == start) {
            break;
        }
        take(body.substr(start, end - start));
        start = end;
    }
}

}  // namespace

bool IsNewsFeed(std::string_view result) {
    const std::string_view body = ResponseBody(result);
    if (!HasWholeFeedLines(body)) {
        return false;
    }
    // A header line and nothing after it is a feed that lists no item (the server has none).
    const size_t headerEnd = body.find('\n');
    if (body.find_first_not_of("\r\n", headerEnd) == std::string_view::npos) {
        return body.find_first_not_of("\r\n") < headerEnd;
    }
    bool listsAnItem = false;
    ForEachListedLine(body, [&listsAnItem](std::string_view line) {
        listsAnItem = listsAnItem || iaNews::IsFeedLine(line);
    });
    return listsAnItem;
}

void NewsStore::Load(const std::string& path) {
    items_.clear();
    std::string content;
    unreadableFileKept_ = false;
    if (!files::ReadWhole(path, content, files::Mode::Text)) {
        unreadableFileKept_ = os::PathExists(path);
        return;
    }
    for (const std::string& line : files::SplitLines(content)) {
        if (line.empty()) {
            continue;
        }
        iaNews item;
        item.ReadFileLine(line);
        items_.emplace(item.time, std::move(item));  // after equal times, as Insert
    }
}

bool NewsStore::Save(const std::string& path) const {
    if (unreadableFileKept_) {
        return true;
    }
    // Built in its on-disk form in one allocation: a store of news bodies runs to megabytes,
    // and growing and then converting a copy cost more than the rest of a merge.
    size_t size = 0;
    for (const auto& [time, item] : items_) {
        size += item.title.size() + item.text.size() + kFixedLineBytes;
    }
    std::string content;
    content.reserve(size + size / 64);
    std::string line;
    for (const auto& [time, item] : items_) {
        line.clear();
        item.AppendFileLine(line);
        line += '\n';
        AppendDiskText(content, line);
    }
    return files::SaveAtomically(path, content);
}

bool NewsStore::MergeFeed(std::string_view feed, bool notices, const std::string& path) {
    if (notices) {
        for (auto& [time, item] : items_) {
            item.present = false;
        }
    }
    // The first item in store order per id, so that a feed does not walk the store per line.
    std::unordered_map<int32_t, iaNews*> byId;
    byId.reserve(items_.size());
    for (auto& [time, item] : items_) {
        byId.try_emplace(item.id, &item);
    }
    ForEachListedLine(ResponseBody(feed), [&](std::string_view line) {
        iaNews listed;
        if (!listed.ReadFeedLine(line)) {
            return;
        }
        if (const auto known = byId.find(listed.id); known != byId.end()) {
            iaNews& stored = *known->second;
            stored.time = listed.time;
            stored.title = std::move(listed.title);
            stored.text = std::move(listed.text);
            stored.video = listed.video;
            stored.present = true;
        } else {
            listed.present = true;
            const int64_t time = listed.time;
            iaNews& added = items_.emplace(time, std::move(listed))->second;
            byId.emplace(added.id, &added);
        }
    });
    std::erase_if(items_, [](const auto& entry) { return !entry.second.present; });
    return Save(path);
}

iaNews* NewsStore::FindById(int32_t id) {
    for (auto& [time, item] : items_) {
        if (item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

iaNews* NewsStore::Newest(size_t n) {
    return const_cast<iaNews*>(static_cast<const NewsStore&>(*this).Newest(n));
}

const iaNews* NewsStore::Newest(size_t n) const {
    if (n >= items_.size()) {
        return nullptr;
    }
    return &std::next(items_.rbegin(), static_cast<ptrdiff_t>(n))->second;
}

int NewsStore::CountUnread() const {
    int count = 0;
    for (const auto& [time, item] : items_) {
        count += item.unread ? 1 : 0;
    }
    return count;
}

int NewsStore::UnreadPosition(int n) const {
    int position = 0;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it, ++position) {
        if (it->second.unread && n-- == 0) {
            return position;
        }
    }
    return -1;
}

bool NewsStore::HasNewItems(int64_t previousFetch) const {
    return NewestNewItem(previousFetch) != nullptr;
}

const iaNews* NewsStore::NewestNewItem(int64_t previousFetch) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const iaNews& item = it->second;
        if (item.unread && !item.announced && item.time > previousFetch) {
            return &item;
        }
    }
    return nullptr;
}

void NewsStore::MarkAllAnnounced() {
    for (auto& [time, item] : items_) {
        item.announced = true;
    }
}

void NewsStore::MarkAllRead() {
    for (auto& [time, item] : items_) {
        item.unread = false;
    }
}

iaNews& NewsStore::Insert(const iaNews& item) {
    return items_.emplace(item.time, item)->second;
}
