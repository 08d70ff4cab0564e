/*
 * Checks how the PC clock's offset from the data server is judged, measured and worded. Hand-built
 * samples go straight to JudgeClockSamples; then MeasureClockOffset runs against FakeServer, whose
 * fetches move a shared fake clock, so time passes without real waiting; later the same call goes
 * through a real HttpClient to the sample server. Offsets are PC time minus server time in
 * milliseconds, positive when the PC is ahead. A Date header holds whole seconds, so half a second
 * stands in for the lost fraction, and many timings here are laid out to make that guess exact.
 */
#include "net/clock_offset.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "common/local_time.h"
#include "support/fake_clock.h"
#include "support/sample_server.h"
#include "support/temp_folder.h"

// Readable failures of the tables below.
void PrintTo(const ClockMeasure& measure, std::ostream* out) {
    *out << "{verdict " << static_cast<int>(measure.verdict) << ", " << measure.offsetMs << " ms}";
}

namespace {

constexpr int64_t kSecond = 1765872000;  // 2025-12-16 08:00:00 UTC
constexpr int64_t kSecondMs = kSecond * 1000;

// A sample whose round trip is centred on `middleMs` by the PC's clock, of which the server read
// its clock at `serverReadMs` (server time, milliseconds).
ClockSample Sample(int64_t middleMs, int64_t roundTripMs, int64_t serverReadMs) {
    // The end is computed from the start, not from the middle, so an odd round trip keeps its
    // exact length. With middle 2900 and round trip 200 the sample runs from 2800 to 3000. The
    // division drops the server's milliseconds, as a Date header does: a reading at .999 becomes
    // the same whole second as one at .500.
    return {middleMs - roundTripMs / 2, middleMs - roundTripMs / 2 + roundTripMs,
            serverReadMs / 1000};
}

constexpr int64_t kHourMs = int64_t{3600} * 1000;

// `count` copies of one sample.
std::vector<ClockSample> Times(int count, const ClockSample& sample) {
    return std::vector<ClockSample>(count, sample);
}

// Samples whose guessed fraction is exact, saying these offsets.
std::vector<ClockSample> Offsets(std::initializer_list<int64_t> offsetsMs) {
    std::vector<ClockSample> samples;
    for (const int64_t offsetMs : offsetsMs) {
        // With the server at .500 the guessed half second is right, so the PC's middle time minus
        // the guessed server time is offsetMs itself.
        samples.push_back(Sample(kSecondMs + 500 + offsetMs, 200, kSecondMs + 500));
    }
    return samples;
}

std::vector<ClockSample> Joined(std::vector<ClockSample> first, const ClockSample& last) {
    // `first` is the function's own copy, so a list the caller still holds is not changed.
    first.push_back(last);
    return first;
}

// Each row feeds one sample list to the judge and compares verdict and offset together. Rows that
// name no offset expect the default one.
TEST(ClockOffset, IsTheMedianOfFourOrMoreSamplesThatAgreeWithinTwelveHours) {
    struct Case {
        const char* what;
        std::vector<ClockSample> samples;
        ClockMeasure expected;
    };
    using V = ClockVerdict;
    // The PC is 2.4 s ahead; the server read its clock at .500, where the Date's dropped fraction
    // is guessed exactly.
    const ClockSample ahead = Sample(kSecondMs + 2900, 200, kSecondMs + 500);
    // Ten seconds later and with a slower trip, but still 12900 - 10500 = 2400 ms ahead, so it
    // must agree with `ahead`.
    const ClockSample aheadLater = Sample(kSecondMs + 12900, 400, kSecondMs + 10500);
    // The PC's middle time is -1000 and the server's 500, which makes -1500 ms.
    const ClockSample behind = Sample(kSecondMs - 1000, 100, kSecondMs + 500);
    const ClockSample aheadLess = Sample(kSecondMs + 2900, 200, kSecondMs + 1500);  // 1.4 s
    // The held-up answer says 21900 - 18500 = 3400 ms, yet the median of 2400, 2400, 2400, 2400,
    // 3400 stays 2400. In the even row 1400, 1400, 2400, 2400 gives (1400 + 2400) / 2 = 1900. Of
    // 0, 1000, 2000, 2000, 9000 the first four span 2000 ms and their median is 1500; of 0, 1500,
    // 2500, 3000, 9000 no four lie that close. TooFarOff still carries the measured offset.
    const Case cases[] = {
        {"the PC ahead", Times(4, ahead), {V::Offset, 2400}},
        {"the PC behind", Times(4, behind), {V::Offset, -1500}},
        {"the Date's fraction is guessed as half a second",
         Times(4, Sample(kSecondMs + 2900, 200, kSecondMs + 999)),
         {V::Offset, 2400}},
        {"an answer held up on its way back does not move the median",
         {ahead, aheadLater, Sample(kSecondMs + 21900, 3800, kSecondMs + 18500), ahead, aheadLater},
         {V::Offset, 2400}},
        {"an even count takes the middle of the two middle ones",
         {ahead, aheadLess, ahead, aheadLess},
         {V::Offset, 1900}},
        {"a round trip of 5 s still counts",
         Times(4, Sample(kSecondMs + 2900, 5000, kSecondMs + 500)),
         {V::Offset, 2400}},
        {"a longer round trip is dropped, however well it would agree",
         Joined(Times(3, ahead), Sample(kSecondMs + 2900, 5002, kSecondMs + 500)),
         {V::Unsettled}},
        {"a negative round trip (the clock was set meanwhile) is dropped",
         Joined(Times(3, ahead), ClockSample{kSecondMs + 3000, kSecondMs + 2800, kSecond}),
         {V::Unsettled}},
        {"no sample", {}, {V::NoAnswer}},
        {"only dropped samples", {Sample(kSecondMs, 6000, kSecondMs)}, {V::NoAnswer}},
        {"one sample is not enough", {ahead}, {V::Unsettled}},
        {"four agree, one is far off",
         Offsets({2400, 2400, 2400, 86400000, 2400}),
         {V::Offset, 2400}},
        {"three agree, two others agree elsewhere",
         Offsets({2400, 3602400, 2400, 3602400, 2400}),
         {V::Unsettled}},
        {"four within 2 s of each other, the median of those four",
         Offsets({0, 1000, 2000, 2000, 9000}),
         {V::Offset, 1500}},
        {"four within 2 s of the median but spread over 3 s do not agree",
         Offsets({0, 1500, 2500, 3000, 9000}),
         {V::Unsettled}},
        {"exactly 12 hours is still applied",
         Offsets({kHourMs * 12, kHourMs * 12, kHourMs * 12, kHourMs * 12, kHourMs * 12}),
         {V::Offset, kHourMs * 12}},
        {"beyond 12 hours ahead is not applied",
         Times(5, Sample(kSecondMs + 13 * kHourMs + 500, 200, kSecondMs + 500)),
         {V::TooFarOff, 13 * kHourMs}},
        {"beyond 12 hours behind is not applied",
         Offsets({-12 * kHourMs - 1000, -12 * kHourMs - 1000, -12 * kHourMs - 1000,
                  -12 * kHourMs - 1000}),
         {V::TooFarOff, -12 * kHourMs - 1000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JudgeClockSamples(c.samples), c.expected) << c.what;
    }
}

// "Tue, 16 Dec 2025 08:00:00 GMT" for a server that sends IMF-fixdates.
std::string ImfDate(int64_t seconds) {
    // Indexed by t.weekday, with Sunday as 0. The names are spelled out here because a Date header
    // takes English ones whatever the locale.
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const LocalDateTime t = CivilFromSeconds(seconds);
    // The text takes 29 characters and its terminating NUL, so 40 bytes leave room.
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[t.weekday], t.day,
                  kMonths[t.month - 1], t.year, t.hour, t.minute, t.second);
    // Months count from 1 in LocalDateTime, hence the `- 1` in the lookup above.
    return text;
}

// The data server as a fetcher plays it, its clock `pcAheadMs` behind the PC's. Each fetch moves
// the PC's clock by its trip there and back; the server reads its clock on arrival.
class FakeServer final : public UrlFetcher {
  public:
    // BodyAlone succeeds but brings no headers, and so no Date to measure by; Failure brings
    // nothing at all.
    enum class Answer { Headers, BodyAlone, Failure };
    struct Trip {
        int64_t thereMs;
        int64_t backMs;
        Answer answer = Answer::Headers;
        int64_t dateAgeMs = 0;       // the Date is this much older than the server's clock
        std::string_view more = "";  // further header lines, each ending in CR LF
    };

    // The clock is held by reference and must outlive the server. It has to be the same clock that
    // MeasureClockOffset reads, or the trips would not show up in the round trips.
    FakeServer(FakeMillisecondClock& pc, int64_t pcAheadMs, std::vector<Trip> trips)
        : pc_(pc), pcAheadMs_(pcAheadMs), trips_(std::move(trips)) {}

    // The override is const, so the request records are mutable; the clock can still be moved
    // because it is a reference.
    bool FetchUrl(const std::string& url, const std::string& cachePath, std::string& result,
                  HttpVersion, std::string_view extraHeaders) const override {
        // Recorded before anything else: the number of urls picks the trip below, and a
        // duringFetch hook already counts the current request.
        urls.push_back(url);
        requestHeaders.emplace_back(extraHeaders);
        EXPECT_EQ(cachePath, "iaweb5.dat");
        // A request beyond the planned trips makes at() throw, which fails the test instead of
        // inventing an answer.
        const Trip& trip = trips_.at(urls.size() - 1);
        // The server's clock must be read between the two moves. From a PC start of .400 and 500
        // ms each way, the arrival is at 900 and the server reads 900 - 2400 = -1500, which is
        // .500 of its second. The round trip's middle is also 900, so the sample says exactly
        // 2400.
        pc_.Advance(trip.thereMs);
        const int64_t serverMs = pc_.NowMilliseconds() - pcAheadMs_ - trip.dateAgeMs;
        pc_.Advance(trip.backMs);
        // Runs with the whole trip over but the answer not yet handed back. Calling an empty
        // std::function would throw, hence the check.
        if (duringFetch) {
            duringFetch();
        }
        switch (trip.answer) {
            case Answer::Headers:
                // The division cuts the server's time to whole seconds. `more` must bring its own
                // CR LF, since the next header follows it directly.
                result = "HTTP/1.1 200 OK\r\nDate: " + ImfDate(serverMs / 1000) + "\r\n" +
                         std::string(trip.more) + "Content-Length: 2\r\n\r\n42";
                return true;
            case Answer::BodyAlone:
                result = "42";
                return true;
            case Answer::Failure:
                result.clear();
                return false;
        }
        // Reached only if the answer holds none of the enumerators.
        return false;
    }

    mutable std::vector<std::string> urls;
    mutable std::vector<std::string> requestHeaders;
    std::function<void()> duringFetch;

  private:
    FakeMillisecondClock& pc_;
    int64_t pcAheadMs_;
    std::vector<Trip> trips_;
};

class MeasureClockOffsetTest : public ::testing::Test {
  protected:
    // Shares the fixture's clock and stop signal, so a server passed in must have been built on
    // `pc` too.
    ClockMeasure Measure(FakeServer& server, int requests = kClockSampleRequests) {
        return MeasureClockOffset(server, "http://h/sv_ticklark/websys/", "iaweb5.dat", pc, stop,
                                  requests);
    }

    // The server reads its clock at .500 of its seconds (PC start .400, 2.4 s ahead, trips of
    // whole seconds), so each sample's guess of the dropped fraction is exact.
    FakeMillisecondClock pc{kSecondMs + 400};
    StopSignal stop;
    static constexpr int64_t kAhead = 2400;
};

TEST_F(MeasureClockOffsetTest, FiveTimedFetchesOfTheChangeCounterGiveTheMedianOffset) {
    // The third trip's middle lies 1400 ms after the server read its clock, so that sample comes
    // out too large. The four even trips agree, and the median stays at 2400.
    FakeServer server(pc, kAhead, {{500, 500}, {500, 500}, {100, 2900}, {500, 500}, {500, 500}});
    EXPECT_EQ(Measure(server), (ClockMeasure{ClockVerdict::Offset, kAhead}));
    // Five equal addresses: the base address with the file name appended, requested once for each
    // sample.
    const std::vector<std::string> expected(5, "http://h/sv_ticklark/websys/zrnhnd_update.dat");
    EXPECT_EQ(server.urls, expected);
    // No cache on the way may answer for the server: HTTP/1.1 caches and HTTP/1.0 ones.
    for (const std::string& headers : server.requestHeaders) {
        EXPECT_NE(headers.find("Cache-Control: no-cache\r\n"), std::string::npos) << headers;
        EXPECT_NE(headers.find("Pragma: no-cache\r\n"), std::string::npos) << headers;
    }
}

TEST_F(MeasureClockOffsetTest, AppliesOnlyWhatFourFreshAnswersAgreeOnWithinTwelveHours) {
    using V = ClockVerdict;
    constexpr int64_t kDayMs = int64_t{24} * 3600 * 1000;
    constexpr int64_t kHourMs = int64_t{3600} * 1000;
    const FakeServer::Trip fresh{500, 500};
    // An hour old and marked with an Age, as a cache would answer. All five rows of these agree
    // with each other, so only leaving them out can give NoAnswer.
    const FakeServer::Trip cached{500, 500, FakeServer::Answer::Headers, kHourMs, "Age: 3600\r\n"};
    // The same old Date without an Age still counts as a sample, but says 2400 + 3600000 = 3602400
    // ms. One such answer leaves four that agree; two leave only three.
    const FakeServer::Trip hourOld{500, 500, FakeServer::Answer::Headers, kHourMs};
    // The Date is right and the Age is zero, so the header's mere presence must rule the answer
    // out, with its name in lower case.
    const FakeServer::Trip freshButCounted{500, 500, FakeServer::Answer::Headers, 0, "age: 0\r\n"};
    // Whole days and hours off the 2.4 s keep the Date's dropped fraction at .500.
    constexpr int64_t kDayBehind = kAhead - kDayMs;
    // 2400 + 46800000 = 46802400 ms, past the limit of 12 hours (43200000 ms).
    constexpr int64_t kThirteenHoursAhead = kAhead + 13 * kHourMs;
    const struct {
        const char* what;
        int64_t pcAheadMs;
        std::vector<FakeServer::Trip> trips;
        ClockMeasure expected;
    } cases[] = {
        {"all agreeing", kAhead, {fresh, fresh, fresh, fresh, fresh}, {V::Offset, kAhead}},
        {"four of five agreeing",
         kAhead,
         {fresh, hourOld, fresh, fresh, fresh},
         {V::Offset, kAhead}},
        {"two disagreeing", kAhead, {fresh, hourOld, fresh, hourOld, fresh}, {V::Unsettled}},
        {"answers kept an hour by a cache are no samples",
         kAhead,
         {cached, cached, cached, cached, cached},
         {V::NoAnswer}},
        {"answers with an Age are left out even when their Date agrees",
         kAhead,
         {fresh, freshButCounted, fresh, freshButCounted, fresh},
         {V::Unsettled}},
        {"the PC a day behind",
         kDayBehind,
         {fresh, fresh, fresh, fresh, fresh},
         {V::TooFarOff, kDayBehind}},
        {"the PC 13 hours ahead",
         kThirteenHoursAhead,
         {fresh, fresh, fresh, fresh, fresh},
         {V::TooFarOff, kThirteenHoursAhead}},
    };
    for (const auto& c : cases) {
        // A clock of its own for each case, so every case starts at .400 whatever the trips before
        // it added.
        FakeMillisecondClock pcOfCase{kSecondMs + 400};
        FakeServer server(pcOfCase, c.pcAheadMs, c.trips);
        EXPECT_EQ(MeasureClockOffset(server, "http://h/sv_ticklark/websys/", "iaweb5.dat", pcOfCase,
                                     stop),
                  c.expected)
            << c.what;
    }
}

TEST_F(MeasureClockOffsetTest, APcClockBehindGivesANegativeOffset) {
    // Trips of 300 ms do not keep the server at .500. The first arrival is at .700, which the
    // guess takes for .500, so that sample says -89800 instead of -90000.
    FakeServer server(pc, -90000, std::vector<FakeServer::Trip>(5, {300, 300}));
    const ClockMeasure measure = Measure(server);
    ASSERT_EQ(measure.verdict, ClockVerdict::Offset);
    EXPECT_NEAR(measure.offsetMs, -90000, 500);  // the Date's fraction is guessed, not known
}

TEST_F(MeasureClockOffsetTest, OnlyAnswersWithADateHeaderAreSamples) {
    using A = FakeServer::Answer;
    // Seven requests of which exactly four bring a Date, the fewest that can settle an offset. The
    // failed trip of 300 and 700 ms still lasts a whole second, so later arrivals keep their .500.
    FakeServer mixed(pc, kAhead,
                     {{500, 500, A::Failure},
                      {500, 500},
                      {500, 500, A::BodyAlone},
                      {500, 500},
                      {300, 700, A::Failure},
                      {500, 500},
                      {500, 500}});
    EXPECT_EQ(Measure(mixed, 7), (ClockMeasure{ClockVerdict::Offset, kAhead}));
    // A failed or dateless answer neither ends the measure nor earns an extra request.
    EXPECT_EQ(mixed.urls.size(), 7u);

    // Runs on the same clock, now seven seconds on, which does not matter as no answer has a Date.
    FakeServer none(pc, kAhead,
                    {{500, 500, A::BodyAlone},
                     {500, 500, A::Failure},
                     {500, 500, A::BodyAlone},
                     {500, 500, A::BodyAlone},
                     {500, 500, A::Failure}});
    EXPECT_EQ(Measure(none), ClockMeasure{ClockVerdict::NoAnswer});
}

TEST_F(MeasureClockOffsetTest, TheStopSignalEndsTheMeasureWithoutAnAnswer) {
    FakeServer server(pc, kAhead, std::vector<FakeServer::Trip>(5, {500, 500}));
    // The stop comes while the second request is under way, since FakeServer records the url
    // before it calls the hook.
    server.duringFetch = [&] {
        if (server.urls.size() == 2) {
            stop.Stop();
        }
    };
    // Both fetches did bring a Date, yet a stopped measure reports NoAnswer, and the count below
    // shows that no third request went out.
    EXPECT_EQ(Measure(server), ClockMeasure{ClockVerdict::NoAnswer});
    EXPECT_EQ(server.urls.size(), 2u);
}

TEST(ClockOffsetText, SaysAheadBehindOrRightToOneDecimal) {
    // The ending shared by both directions, in spite of the name: it says that alerts ring at the
    // corrected time.
    const std::string ahead = "。アラートは補正した時刻で鳴ります。";
    // The sign picks the word for ahead or behind, and the size is rounded to tenths with halves
    // away from zero: 2449 gives 2.4, 2450 and -2450 give 2.5. Below 50 ms either way the tenths
    // would be 0.0, so the text says the clocks agree and mentions no correction.
    const struct {
        int64_t offsetMs;
        std::string expected;
    } cases[] = {
        {2400, "PCの時計はサーバーより 2.4 秒進んでいます" + ahead},
        {-2400, "PCの時計はサーバーより 2.4 秒遅れています" + ahead},
        {2449, "PCの時計はサーバーより 2.4 秒進んでいます" + ahead},
        {2450, "PCの時計はサーバーより 2.5 秒進んでいます" + ahead},
        {-2450, "PCの時計はサーバーより 2.5 秒遅れています" + ahead},
        {50, "PCの時計はサーバーより 0.1 秒進んでいます" + ahead},
        {-50, "PCの時計はサーバーより 0.1 秒遅れています" + ahead},
        {999, "PCの時計はサーバーより 1.0 秒進んでいます" + ahead},
        {3600000, "PCの時計はサーバーより 3600.0 秒進んでいます" + ahead},
        {49, "PCの時計はサーバーと合っています。"},
        {-49, "PCの時計はサーバーと合っています。"},
        {0, "PCの時計はサーバーと合っています。"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClockOffsetText(c.offsetMs), c.expected) << c.offsetMs;
    }
}

TEST(ClockOffsetText, ABalloonFromMoreThanAMinuteEitherWay) {
    // The limit itself is still quiet: 60000 ms gives no balloon, 60001 does, and the same holds
    // for the negative side.
    const struct {
        int64_t offsetMs;
        bool balloon;
    } cases[] = {{0, false},    {60000, false}, {-60000, false},
                 {60001, true}, {-60001, true}, {3600000, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(ClockOffsetCallsForBalloon(c.offsetMs), c.balloon) << c.offsetMs;
    }
}

TEST(ClockOffsetText, AMeasureNotAppliedSaysWhyAndNeverClaimsACorrection) {
    const std::string corrected = "アラートは補正した時刻で鳴ります。";
    const struct {
        ClockMeasure measure;
        std::string expected;
    } cases[] = {
        {{ClockVerdict::NoAnswer}, std::string(kClockCheckFailed)},
        {{ClockVerdict::Unsettled}, std::string(kClockAnswersDisagree)},
        {{ClockVerdict::TooFarOff, int64_t{13} * 3600 * 1000}, std::string(kClockTooFarOff)},
        {{ClockVerdict::Offset, -2400}, ClockOffsetText(-2400)},
    };
    for (const auto& c : cases) {
        const std::string text = ClockMeasureText(c.measure);
        EXPECT_EQ(text, c.expected) << static_cast<int>(c.measure.verdict);
        // Holds in both directions: the sentence must be there for Offset and absent otherwise. An
        // Offset row under 50 ms would not fit this table, because ClockOffsetText then leaves the
        // sentence out.
        EXPECT_EQ(text.find(corrected) != std::string::npos,
                  c.measure.verdict == ClockVerdict::Offset)
            << static_cast<int>(c.measure.verdict);
    }
}

// Against the sample data server that ctest starts, on the same machine: its Date is the PC's
// own clock unless told to run off it.
class ServerClockOffset : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without a
        // server.
        ASSERT_NE(SampleServerPort(), 0) << "no sample server: run through ctest";
    }
    // The tests share one server, so a shifted clock would spoil the next one. TearDown also runs
    // after a failed ASSERT.
    void TearDown() override { SetServerClock(""); }

    // "?offset=S" shifts the server's clock by S seconds; "" puts it right again.
    static bool SetServerClock(const std::string& query) {
        // Tells only whether the control request got an answer.
        return SampleServerControl("clock" + query).has_value();
    }
    ClockMeasure Measure() {
        return MeasureClockOffset(client, SampleServerBaseUrl(), folder.File("iaweb5.dat"),
                                  TheSystemClock(), stop);
    }

    TempFolder folder;
    StopSignal stop;
    // Declared after `stop`, whose address it holds, so the client is destroyed first.
    HttpClient client{5000, &stop};
};

TEST_F(ServerClockOffset, FindsThePcClockRightAgainstItsOwnServer) {
    const ClockMeasure measure = Measure();
    ASSERT_EQ(measure.verdict, ClockVerdict::Offset);
    // The guessed fraction alone can be off by half a second; the rest of the bound leaves room
    // for the trip.
    EXPECT_LT(std::llabs(measure.offsetMs), 1000);
}

TEST_F(ServerClockOffset, FindsThePcClockAheadOfAServerRunningBehind) {
    // The signs are opposite: a server 90 s behind means a PC 90000 ms ahead, which is also over
    // the one-minute balloon limit.
    ASSERT_TRUE(SetServerClock("?offset=-90"));
    const ClockMeasure measure = Measure();
    ASSERT_EQ(measure.verdict, ClockVerdict::Offset);
    EXPECT_NEAR(measure.offsetMs, 90000, 1000);
    EXPECT_TRUE(ClockOffsetCallsForBalloon(measure.offsetMs));
}

TEST_F(ServerClockOffset, AServerThirteenHoursBehindIsNotBelieved) {
    // 13 * 3600 = 46800 s, one hour past the limit. The verdict refuses it, but the measured
    // offset is still reported.
    ASSERT_TRUE(SetServerClock("?offset=-46800"));
    const ClockMeasure measure = Measure();
    EXPECT_EQ(measure.verdict, ClockVerdict::TooFarOff);
    EXPECT_NEAR(measure.offsetMs, 46800000, 1000);
}

}  // namespace
