// How far the PC's clock is off the data server's, from the Date header of a few quick answers,
// and what the user is told of it. The measuring runs on a worker; an offset it finds is handed to
// the window's CorrectedClock (common/clock.h).
#pragma once

#include <cstdint>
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
// An offset stands only when this many samples agree within kClockAgreementMs of each other, so
// that neither one stale or forged answer nor two can move the alerts.
inline constexpr int kClockSamplesThatMustAgree = 4;
inline constexpr int64_t kClockAgreementMs = 2000;
// Further off than this (either way) the PC's clock or the server is wrong: such an offset is not
// a drift to correct, and is never applied.
inline constexpr int64_t kLargestAppliedOffsetMs = int64_t{12} * 60 * 60 * 1000;
// From this far off (either way) the user gets a balloon, not only the menu's answer.
inline constexpr int64_t kBalloonOffsetMs = 60000;

enum class ClockVerdict {
    NoAnswer,   // no usable sample: the server could not be asked
    Unsettled,  // too few samples agree
    TooFarOff,  // they agree on an offset beyond kLargestAppliedOffsetMs
    Offset,     // they agree on an offset to apply
};

struct ClockMeasure {
    ClockVerdict verdict = ClockVerdict::NoAnswer;
    // Milliseconds the PC's clock is ahead (negative: behind); for Offset and TooFarOff.
    int64_t offsetMs = 0;
    bool operator==(const ClockMeasure&) const = default;
};

// What the samples say of the PC's clock. The server read its clock at about the middle of the
// round trip, and its Date drops the fraction of the second, so each sample says: offset =
// (sent + received) / 2 - (Date + 0.5 s). Samples whose round trip is negative (the PC's clock
// was set meanwhile) or longer than kLongestUsableRoundTripMs are left out. The offset is the
// median of the largest group of samples within kClockAgreementMs of each other (the first such
// group when two are as large), once it holds kClockSamplesThatMustAgree of them.
ClockMeasure JudgeClockSamples(std::span<const ClockSample> samples);

// Worker thread: `requests` fetches of a small resource of the data server through `fetcher`,
// one after another, each timed by `pcClock` (the PC's own clock, not a corrected one), asking
// caches along the way not to answer, and the judgement of those answers that brought a Date
// header and no Age header (an Age says a cache kept the answer, Date and all; the system
// download's answers bring no headers at all). Stops early, with NoAnswer, once `stop` is given.
ClockMeasure MeasureClockOffset(const UrlFetcher& fetcher, std::string_view serverBaseUrl,
                                const std::string& cachePath, const MillisecondClock& pcClock,
                                const StopSignal& stop, int requests = kClockSampleRequests);

// Whether an offset may move the alerts: the measured ones and one kept from an earlier run.
bool ClockOffsetCanBeApplied(int64_t offsetMs);

// The menu's answer, to one decimal rounded half away from zero:
//   ahead   "PCの時計はサーバーより 2.4 秒進んでいます。アラートは補正した時刻で鳴ります。"
//   behind  "PCの時計はサーバーより 2.4 秒遅れています。アラートは補正した時刻で鳴ります。"
//   below 0.05 s either way  "PCの時計はサーバーと合っています。"
std::string ClockOffsetText(int64_t offsetMs);
// When the server could not be asked.
inline constexpr std::string_view kClockCheckFailed =
    "サーバーの時刻を取得できなかったため、PCの時計を確認できませんでした。";
// When its answers did not agree.
inline constexpr std::string_view kClockAnswersDisagree =
    "サーバーから受け取った時刻がそろわなかったため、時差修正を行いませんでした。"
    "しばらくしてからもう一度お試しください。";
// When they agreed on an offset that is not applied.
inline constexpr std::string_view kClockTooFarOff =
    "サーバーの時刻とPCの時刻が12時間を超えてずれているため、時差修正を行いませんでした。"
    "PCの時計またはサーバーの設定を確認してください。";
// What the user is told of a measure: one of the texts above.
std::string ClockMeasureText(const ClockMeasure& measure);

// More than kBalloonOffsetMs off either way.
bool ClockOffsetCallsForBalloon(int64_t offsetMs);
