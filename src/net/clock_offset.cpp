/*
 * Times a few requests to the data server, turns their Date headers into one offset of the PC's
 * clock and words the outcome in Japanese. MeasureClockOffset gathers the samples and hands them
 * to JudgeClockSamples, whose verdict ClockMeasureText puts into words. Nothing is kept between
 * calls, so a caller holds on to the returned measure itself.
 */
#include "net/clock_offset.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "net/http_date.h"
#include "net/server_resources.h"

namespace {

// Small and cheap to serve: the change counter that the update poll reads anyway.
constexpr std::string_view kTimedResource = server::kChangeCounter;
// The answer must come from the server itself, not from a cache on the way (Pragma for the
// HTTP/1.0 caches that know no Cache-Control).
constexpr std::string_view kNoCacheHeaders = "Cache-Control: no-cache\r\nPragma: no-cache\r\n";
// What a Date in whole seconds leaves out on average.
constexpr int64_t kDateTruncationMs = 500;
constexpr int64_t kInSyncBelowMs = 50;

// Sent at 10000, received at 10200, Date 8: the midpoint 10100 less 8500 gives 1600, a PC clock
// 1.6 s ahead.
std::optional<int64_t> SampleOffsetMs(const ClockSample& sample) {
    const int64_t roundTrip = sample.receivedMs - sample.sentMs;
    if (roundTrip < 0 || roundTrip > kLongestUsableRoundTripMs) {
        return std::nullopt;
    }
    const int64_t midpoint = sample.sentMs + roundTrip / 2;
    return midpoint - (sample.serverDate * 1000 + kDateTruncationMs);
}

// The median of a sorted, non-empty run.
int64_t Median(std::span<const int64_t> sorted) {
    const size_t middle = sorted.size() / 2;
    if (sorted.size() % 2 == 1) {
        return sorted[middle];
    }
    // An even run takes the mean of its middle two, cut toward zero: 100 and 201 give 150.
    return (sorted[middle - 1] + sorted[middle]) / 2;
}

}  // namespace

ClockMeasure JudgeClockSamples(std::span<const ClockSample> samples) {
    std::vector<int64_t> offsets;
    for (const ClockSample& sample : samples) {
        if (const std::optional<int64_t> offset = SampleOffsetMs(sample)) {
            offsets.push_back(*offset);
        }
    }
    if (offsets.empty()) {
        return {ClockVerdict::NoAnswer};
    }
    std::sort(offsets.begin(), offsets.end());
    // The largest run of sorted offsets whose first and last lie within the agreement.
    std::span<const int64_t> agreeing;
    size_t first = 0;
    // A window slides over the sorted offsets. With 100, 200, 300 and 5000, the last one pushes
    // `first` up to itself, so the best run stays at three and the verdict is Unsettled. `first`
    // cannot pass `last`, since an offset differs from itself by 0.
    for (size_t last = 0; last < offsets.size(); ++last) {
        while (offsets[last] - offsets[first] > kClockAgreementMs) {
            ++first;
        }
        if (last - first + 1 > agreeing.size()) {
            // A view into `offsets`, which must not change until the median is taken.
            agreeing = std::span<const int64_t>(offsets).subspan(first, last - first + 1);
        }
    }
    if (agreeing.size() < static_cast<size_t>(kClockSamplesThatMustAgree)) {
        return {ClockVerdict::Unsettled};
    }
    const int64_t offsetMs = Median(agreeing);
    return {ClockOffsetCanBeApplied(offsetMs) ? ClockVerdict::Offset : ClockVerdict::TooFarOff,
            offsetMs};
}

ClockMeasure MeasureClockOffset(const UrlFetcher& fetcher, std::string_view serverBaseUrl,
                                const std::string& cachePath, const MillisecondClock& pcClock,
                                const StopSignal& stop, int requests) {
    const std::string url = server::ResourceUrl(serverBaseUrl, kTimedResource);
    std::vector<ClockSample> samples;
    std::string result;
    for (int i = 0; i < requests; ++i) {
        if (stop.Stopped()) {
            return {ClockVerdict::NoAnswer};
        }
        ClockSample sample;
        sample.sentMs = pcClock.NowMilliseconds();
        const bool fetched =
            fetcher.FetchUrl(url, cachePath, result, HttpVersion::Http10, kNoCacheHeaders);
        sample.receivedMs = pcClock.NowMilliseconds();
        const std::optional<int64_t> date = fetched ? ResponseDate(result) : std::nullopt;
        // A dropped answer still uses up its request: of five, one may be lost and the other four
        // can still settle the offset.
        if (date && !ResponseHeader(result, "Age")) {
            sample.serverDate = *date;
            samples.push_back(sample);
        }
    }
    // The check in the loop does not see a stop that comes during the last request.
    if (stop.Stopped()) {
        return {ClockVerdict::NoAnswer};
    }
    return JudgeClockSamples(samples);
}

bool ClockOffsetCanBeApplied(int64_t offsetMs) {
    return std::llabs(offsetMs) <= kLargestAppliedOffsetMs;
}

std::string ClockOffsetText(int64_t offsetMs) {
    const int64_t magnitude = std::llabs(offsetMs);
    if (magnitude < kInSyncBelowMs) {
        return "PCの時計はサーバーと合っています。";
    }
    // Rounded to tenths: 2449 ms gives 24, shown as 2.4, and 2450 gives 25. The smallest magnitude
    // to get here, 50, shows as 0.1, so 0.0 never appears.
    const int64_t tenths = (magnitude + 50) / 100;
    return "PCの時計はサーバーより " + std::to_string(tenths / 10) + "." +
           std::to_string(tenths % 10) + " 秒" + (offsetMs > 0 ? "進んでいます" : "遅れています") +
           "。アラートは補正した時刻で鳴ります。";
}

std::string ClockMeasureText(const ClockMeasure& measure) {
    switch (measure.verdict) {
        case ClockVerdict::NoAnswer:
            return std::string(kClockCheckFailed);
        case ClockVerdict::Unsettled:
            return std::string(kClockAnswersDisagree);
        case ClockVerdict::TooFarOff:
            return std::string(kClockTooFarOff);
        case ClockVerdict::Offset:
            break;
    }
    return ClockOffsetText(measure.offsetMs);
}

// The bound itself stays quiet: 60000 ms gives no balloon, 60001 and -60001 do.
bool ClockOffsetCallsForBalloon(int64_t offsetMs) {
    return std::llabs(offsetMs) > kBalloonOffsetMs;
}
