// How far the PC's clock is off the data server's, from the Date header of a few quick answers,
// and what the user is told of it. The measuring runs on a worker; the offset it returns is
// handed to the window's CorrectedClock (common/clock.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/stop_signal.h"
#include "net/http_client.h"

// One request, timed by the PC's clock.
struct ClockSample {
    int64_t sentMs = 0;      // just before the request, milliseconds since 1970 by the PC
    int64_t receivedMs = 0;  // just after the answer
    int64_t serverDate = 0;  // the answer's Date header, seconds since 1970 UTC
};

// An answer that took longer says too little of when the server read its clock.
inline constexpr int64_t kLongestUsableRoundTripMs = 5000;
inline constexpr int kClockSampleRequests = 5;
// From this far off (either way) the user gets a balloon, not only the menu's answer.
inline constexpr int64_t kBalloonOffsetMs = 60000;

// Milliseconds the PC's clock is ahead of the server's (negative: behind); nullopt without a
// usable sample. The server read its clock at about the middle of the round trip, and its Date
// drops the fraction of the second, so each sample says: offset = (sent + received) / 2 -
// (Date + 0.5 s). The answer is the median of the samples, so one answer held up on its way
// back does not move it; samples whose round trip is negative (the PC's clock was set meanwhile)
// or longer than kLongestUsableRoundTripMs are left out.
std::optional<int64_t> ClockOffsetMs(std::span<const ClockSample> samples);

// Worker thread: `requests` fetches of a small resource of the data server through `fetcher`,
// one after another, each timed by `pcClock` (the PC's own clock, not a corrected one), and the
// offset from those that brought a Date header (the system download's answers bring none).
// Stops early, without an answer, once `stop` is given.
std::optional<int64_t> MeasureClockOffset(const UrlFetcher& fetcher, std::string_view serverBaseUrl,
                                          const std::string& cachePath,
                                          const MillisecondClock& pcClock, const StopSignal& stop,
                                          int requests = kClockSampleRequests);

// The menu's answer, to one decimal rounded half away from zero:
//   ahead   "PCの時計はサーバーより 2.4 秒進んでいます。アラートは補正した時刻で鳴ります。"
//   behind  "PCの時計はサーバーより 2.4 秒遅れています。アラートは補正した時刻で鳴ります。"
//   below 0.05 s either way  "PCの時計はサーバーと合っています。"
std::string ClockOffsetText(int64_t offsetMs);
// When the server could not be asked.
inline constexpr std::string_view kClockCheckFailed =
    "サーバーの時刻を取得できなかったため、PCの時計を確認できませんでした。";

// More than kBalloonOffsetMs off either way.
bool ClockOffsetCallsForBalloon(int64_t offsetMs);
