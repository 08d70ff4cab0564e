/*
 * Fetches a feed, decides whether the result really is one and splits it into lines.
 * FetchFeedLines hands out lines only after IsPollFeed has accepted the result, so a failed or
 * foreign answer reaches the caller as nullopt, not as an empty list. UpdateSenderNames empties
 * the name store before it reads its lines, so give it only the lines of an accepted result.
 */
#include "mt4/signal_feed.h"

#include "common/record_format.h"
#include "common/text.h"
#include "net/feed_body.h"
#include "net/server_resources.h"

namespace {

// A line of the poll's feeds opens with its number and a ",": blanks, a sign, digits, blanks.
bool IsPollFeedLine(std::string_view line) {
    // A line of blanks only leaves i at npos; the digit loop is then skipped and the line refused.
    // " +12 ,x" passes, "+,x" does not, as it has no digit.
    size_t i = line.find_first_not_of(" \t");
    if (i != line.npos && (line[i] == '+' || line[i] == '-')) {
        ++i;
    }
    const size_t digits = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        ++i;
    }
    if (i == digits) {
        return false;
    }
    i = line.find_first_not_of(" \t", i);
    return i != line.npos && line[i] == ',';
}

}  // namespace

bool IsPollFeed(std::string_view fetchResult) {
    const std::string_view body = ResponseBody(fetchResult);
    if (!HasWholeFeedLines(body)) {
        return false;
    }
    // One numbered line is enough to accept the whole result.
    for (const std::string& line : FeedLines(fetchResult)) {
        if (IsPollFeedLine(line)) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> FeedLines(std::string_view fetchResult) {
    std::string_view body = ResponseBody(fetchResult);
    std::vector<std::string> lines;
    for (size_t end = body.find('\n'); end != body.npos; end = body.find('\n')) {
        std::string_view line = body.substr(0, end);
        body.remove_prefix(end + 1);
        while (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            lines.emplace_back(line);
        }
    }
    return lines;
}

std::optional<std::vector<std::string>> FetchFeedLines(const FeedSource& source,
                                                       std::string_view resource) {
    std::string result;
    if (!source.fetcher.FetchUrl(server::ResourceUrl(source.serverBaseUrl, resource),
                                 source.cachePath, result, HttpVersion::Http10, "") ||
        !IsPollFeed(result)) {
        return std::nullopt;
    }
    return FeedLines(result);
}

void UpdateSenderNames(const std::vector<std::string>& lines, SenderNameStore& names,
                       std::array<int, kSignalSenderCount>& signalId) {
    // Add keeps the first name given for a number, so without the clearing a renamed sender would
    // keep the old name.
    names.Clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::string number;
        std::string name;
        text::Field(line, ",", 0, number);
        text::Field(line, ",", 1, name);
        const int id = record::ParseDecimal(number);
        names.Add(id, std::move(name));
        // i counts lines, not distinct numbers: a repeated number still takes its own place here.
        if (i < signalId.size()) {
            signalId[i] = id;
        }
    }
}
