// A fetch result as the HTTP client hands it over (status line, headers, the empty line, body; or
// the body alone from the system download), read by its callers: the version check, the update
// poll's change counter and its feed lines. The status line itself is only compared with
// "HTTP/1.x 200 OK" inside the client, which reads no header but "Content-Length" (an answer
// shorter than it is cut short). A web page is never read as the counter, and a feed that comes
// through always holds a line.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "mt4/signal_feed.h"
#include "mt4/update_poll.h"
#include "net/feed_body.h"
#include "net/http_client.h"
#include "net/version_check.h"

namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kBaseUrl = "http://127.0.0.1:8787/sv_ticklark/websys/";
constexpr int32_t kLastChangeNumber = 5;

// Answers every fetch with the input, as a server that sends the same bytes for every resource.
class CannedFetcher final : public UrlFetcher {
  public:
    explicit CannedFetcher(std::string_view result) : result_(result) {}
    bool FetchUrl(const std::string&, const std::string&, std::string& result, HttpVersion,
                  std::string_view) const override {
        result = result_;
        return true;
    }

  private:
    std::string result_;
};

void CheckBody(std::string_view result) {
    const std::string_view body = ResponseBody(result);
    FUZZ_CHECK(result.ends_with(body));
    const std::string_view head = result.substr(0, result.size() - body.size());
    if (head.empty()) {
        FUZZ_CHECK(result.find(kHeaderEnd) == std::string_view::npos);
    } else {
        // The head ends at the first empty line.
        FUZZ_CHECK(head.ends_with(kHeaderEnd) && head.find(kHeaderEnd) == head.size() - 4);
    }
}

void CheckFeedLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        FUZZ_CHECK(!line.empty() && !line.ends_with('\r'));
        FUZZ_CHECK(line.find('\n') == std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string cachePath = fuzz::ScratchFile("iaweb0.dat");
    const std::string_view result = fuzz::Text(data, size);
    CheckBody(result);
    const CannedFetcher fetcher(result);
    FUZZ_CHECK(CheckServerVersion(fetcher, kBaseUrl, cachePath) != ServerVersion::Unknown);

    // More body never makes a whole answer cut short.
    FUZZ_CHECK(IsCutShort(result) || !IsCutShort(std::string(result) + "\n"));

    const PollFetch fetched = FetchForPoll({fetcher, kBaseUrl, cachePath}, kLastChangeNumber);
    if (IsWebPage(ResponseBody(result))) {
        FUZZ_CHECK(!fetched.changeNumber && !fetched.fannedOut);
        return 0;
    }
    FUZZ_CHECK(fetched.changeNumber == ReadChangeNumber(result));
    FUZZ_CHECK(fetched.fannedOut == (fetched.changeNumber != kLastChangeNumber));
    if (fetched.fannedOut) {
        const bool isFeed = IsPollFeed(result);
        FUZZ_CHECK(fetched.senderLines.has_value() == isFeed &&
                   fetched.messageLines.has_value() == isFeed &&
                   fetched.signalLines.has_value() == isFeed);
        if (isFeed) {
            FUZZ_CHECK(!fetched.signalLines->empty());
            CheckFeedLines(*fetched.signalLines);
        }
    }
    return 0;
}
