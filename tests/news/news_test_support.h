// Feed texts and items for the news tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "news/news_item.h"
#include "news/news_store.h"

struct FeedItem {
    int32_t id;
    int64_t time;
    std::string title;
    std::string text = "本文";
};

// A feed as the socket path delivers it: status line and headers, the feed's header line,
// then one line per item.
inline std::string Feed(const std::vector<FeedItem>& items, bool withHttpHeader = true) {
    std::string feed = withHttpHeader ? "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n" : "";
    feed += "ZRNEWS 1.0\n";
    for (const FeedItem& item : items) {
        feed += std::to_string(item.id) + "<<>>" + item.title + "<<>>" + item.text + "<<>>-<<>>" +
                std::to_string(item.time) + "<<>>\n";
    }
    return feed;
}

inline iaNews Item(int32_t id, int64_t time, std::string title = "") {
    iaNews item;
    item.id = id;
    item.time = time;
    item.title = std::move(title);
    return item;
}

// Ids from the oldest to the newest.
inline std::vector<int32_t> IdsInOrder(const NewsStore& store) {
    std::vector<int32_t> ids;
    for (const auto& [time, item] : store.AllItems()) {
        ids.push_back(item.id);
    }
    return ids;
}
