// The signal and sender-name feeds, fetched by the update poll when it sees a new change number.
// The message feed has the same line form and comes through the same source.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/settings.h"
#include "mt4/signal_store.h"
#include "net/http_client.h"

// Where the poll's feeds come from: the data server below its base URL, fetched with HTTP/1.0
// and no extra headers into the poll's cache file.
struct FeedSource {
    const UrlFetcher& fetcher;
    std::string_view serverBaseUrl;
    std::string cachePath;  // DownloadCachePath(folders, kUpdatePollCache)
};

// The lines of a fetch result: the headers cut off, split at "\n", every trailing "\r"
// removed, text after the last "\n" dropped, empty lines skipped.
std::vector<std::string> FeedLines(std::string_view fetchResult);

// True when a fetch result is one of the poll's feeds: whole lines, no web page, and a line that
// opens with a number and a ",". An empty body, a portal's page or a body cut mid-line is no
// feed; taken in, it would clear the sender names or lose lines.
bool IsPollFeed(std::string_view fetchResult);

// The lines of the resource below the base URL, or nullopt when the fetch failed or brought no
// feed (IsPollFeed).
std::optional<std::vector<std::string>> FetchFeedLines(const FeedSource& source,
                                                       std::string_view resource);

// The lines of "zrnhnd_trader.dat": the names rebuilt from scratch, and the number of line i
// written into signalId[i] for the first 99 lines (later entries keep their values; nothing is
// saved).
void UpdateSenderNames(const std::vector<std::string>& lines, SenderNameStore& names,
                       std::array<int, kSignalSenderCount>& signalId);
