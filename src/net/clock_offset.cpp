#include "net/clock_offset.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "net/http_date.h"
#include "net/server_resources.h"

namespace {

// Small and cheap to serve: the change counter that the update poll reads anyway.
constexpr std::string_view kTimedResource = server::kChangeCounter;
// What a Date in whole seconds leaves out on average.
constexpr int64_t kDateTruncationMs = 500;
constexpr int64_t kInSyncBelowMs = 50;

}  // namespace

std::optional<int64_t> ClockOffsetMs(std::span<const ClockSample> samples) {
    std::vector<int64_t> offsets;
    for (const ClockSample& sample : samples) {
        const int64_t roundTrip = sample.receivedMs - sample.sentMs;
        if (roundTrip < 0 || roundTrip > kLongestUsableRoundTripMs) {
            continue;
        }
        const int64_t midpoint = sample.sentMs + roundTrip / 2;
        offsets.push_back(midpoint - (sample.serverDate * 1000 + kDateTruncationMs));
    }
    if (offsets.empty()) {
        return std::nullopt;
    }
    std::sort(offsets.begin(), offsets.end());
    const size_t middle = offsets.size() / 2;
    if (offsets.size() % 2 == 1) {
        return offsets[middle];
    }
    return (offsets[middle - 1] + offsets[middle]) / 2;
}

std::optional<int64_t> MeasureClockOffset(const UrlFetcher& fetcher, std::string_view serverBaseUrl,
                                          const std::string& cachePath,
                                          const MillisecondClock& pcClock, const StopSignal& stop,
                                          int requests) {
    const std::string url = server::ResourceUrl(serverBaseUrl, kTimedResource);
    std::vector<ClockSample> samples;
    std::string result;
    for (int i = 0; i < requests; ++i) {
        if (stop.Stopped()) {
            return std::nullopt;
        }
        ClockSample sample;
        sample.sentMs = pcClock.NowMilliseconds();
        const bool fetched = fetcher.FetchUrl(url, cachePath, result, HttpVersion::Http10, "");
        sample.receivedMs = pcClock.NowMilliseconds();
        const std::optional<int64_t> date = fetched ? ResponseDate(result) : std::nullopt;
        if (date) {
            sample.serverDate = *date;
            samples.push_back(sample);
        }
    }
    if (stop.Stopped()) {
        return std::nullopt;
    }
    return ClockOffsetMs(samples);
}

std::string ClockOffsetText(int64_t offsetMs) {
    const int64_t magnitude = std::llabs(offsetMs);
    if (magnitude < kInSyncBelowMs) {
        return "PCの時計はサーバーと合っています。";
    }
    const int64_t tenths = (magnitude + 50) / 100;
    return "PCの時計はサーバーより " + std::to_string(tenths / 10) + "." +
           std::to_string(tenths % 10) + " 秒" + (offsetMs > 0 ? "進んでいます" : "遅れています") +
           "。アラートは補正した時刻で鳴ります。";
}

bool ClockOffsetCallsForBalloon(int64_t offsetMs) {
    return std::llabs(offsetMs) > kBalloonOffsetMs;
}
