// Stands in for the data server in feed tests: serves canned texts by resource, records every
// request, and fails for a resource it has no text for.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "net/http_client.h"

inline constexpr std::string_view kFeedBase = "http://127.0.0.1:8787/sv_ticklark/websys/";

inline std::string FeedUrl(std::string_view resource) {
    return std::string(kFeedBase) + std::string(resource);
}

class FeedServer : public UrlFetcher {
  public:
    bool FetchUrl(const std::string& url, const std::string& cachePath, std::string& result,
                  HttpVersion version, std::string_view extraHeaders) const override {
        requests.push_back(url);
        // Feeds read on the main window's thread go through the main thread's cache file.
        EXPECT_EQ(cachePath, "iaweb0.dat");
        EXPECT_EQ(version, HttpVersion::Http10);
        EXPECT_EQ(extraHeaders, "");
        const auto it = texts.find(url);
        if (it == texts.end()) {
            return false;
        }
        result = it->second;
        return true;
    }
    void Serve(std::string_view resource, std::string text) {
        texts[FeedUrl(resource)] = std::move(text);
    }
    void Fail(std::string_view resource) { texts.erase(FeedUrl(resource)); }

    std::map<std::string, std::string> texts;
    mutable std::vector<std::string> requests;
};
