#include "net/clock_offset.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "common/local_time.h"
#include "support/fake_clock.h"
#include "support/sample_server.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kSecond = 1765872000;  // 2025-12-16 08:00:00 UTC
constexpr int64_t kSecondMs = kSecond * 1000;

// A sample whose round trip is centred on `middleMs` by the PC's clock, of which the server read
// its clock at `serverReadMs` (server time, milliseconds).
ClockSample Sample(int64_t middleMs, int64_t roundTripMs, int64_t serverReadMs) {
    return {middleMs - roundTripMs / 2, middleMs - roundTripMs / 2 + roundTripMs,
            serverReadMs / 1000};
}

TEST(ClockOffset, IsTheMedianOfTheUsableSamples) {
    struct Case {
        const char* what;
        std::vector<ClockSample> samples;
        std::optional<int64_t> expected;
    };
    // The PC is 2.4 s ahead; the server read its clock at .500, where the Date's dropped fraction
    // is guessed exactly.
    const ClockSample ahead = Sample(kSecondMs + 2900, 200, kSecondMs + 500);
    const ClockSample aheadLater = Sample(kSecondMs + 12900, 400, kSecondMs + 10500);
    const Case cases[] = {
        {"one sample, the PC ahead", {ahead}, 2400},
        {"one sample, the PC behind", {Sample(kSecondMs - 1000, 100, kSecondMs + 500)}, -1500},
        {"the Date's fraction is guessed as half a second",
         {Sample(kSecondMs + 2900, 200, kSecondMs + 999)},
         2400},
        {"an answer held up on its way back does not move the median",
         {ahead, aheadLater, Sample(kSecondMs + 21900, 3800, kSecondMs + 18500), ahead, aheadLater},
         2400},
        {"an even count takes the middle of the two middle ones",
         {ahead, Sample(kSecondMs + 2900, 200, kSecondMs + 1500), ahead,
          Sample(kSecondMs + 2900, 200, kSecondMs + 1500)},
         1900},
        {"a round trip of 5 s still counts",
         {Sample(kSecondMs + 2900, 5000, kSecondMs + 500)},
         2400},
        {"a longer round trip is dropped, not averaged in",
         {ahead, Sample(kSecondMs + 9000, 5002, kSecondMs + 500)},
         2400},
        {"a negative round trip (the clock was set meanwhile) is dropped",
         {ahead, ClockSample{kSecondMs + 9000, kSecondMs + 8000, kSecond}},
         2400},
        {"no sample", {}, std::nullopt},
        {"only dropped samples", {Sample(kSecondMs, 6000, kSecondMs)}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClockOffsetMs(c.samples), c.expected) << c.what;
    }
}

// "Tue, 16 Dec 2025 08:00:00 GMT" for a server that sends IMF-fixdates.
std::string ImfDate(int64_t seconds) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const LocalDateTime t = CivilFromSeconds(seconds);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[t.weekday], t.day,
                  kMonths[t.month - 1], t.year, t.hour, t.minute, t.second);
    return text;
}

// The data server as a fetcher plays it, its clock `pcAheadMs` behind the PC's. Each fetch moves
// the PC's clock by its trip there and back; the server reads its clock on arrival.
class FakeServer final : public UrlFetcher {
  public:
    enum class Answer { Headers, BodyAlone, Failure };
    struct Trip {
        int64_t thereMs;
        int64_t backMs;
        Answer answer = Answer::Headers;
    };

    FakeServer(FakeMillisecondClock& pc, int64_t pcAheadMs, std::vector<Trip> trips)
        : pc_(pc), pcAheadMs_(pcAheadMs), trips_(std::move(trips)) {}

    bool FetchUrl(const std::string& url, const std::string& cachePath, std::string& result,
                  HttpVersion, std::string_view) const override {
        urls.push_back(url);
        EXPECT_EQ(cachePath, "iaweb5.dat");
        const Trip& trip = trips_.at(urls.size() - 1);
        pc_.Advance(trip.thereMs);
        const int64_t serverMs = pc_.NowMilliseconds() - pcAheadMs_;
        pc_.Advance(trip.backMs);
        if (duringFetch) {
            duringFetch();
        }
        switch (trip.answer) {
            case Answer::Headers:
                result = "HTTP/1.1 200 OK\r\nDate: " + ImfDate(serverMs / 1000) +
                         "\r\nContent-Length: 2\r\n\r\n42";
                return true;
            case Answer::BodyAlone:
                result = "42";
                return true;
            case Answer::Failure:
                result.clear();
                return false;
        }
        return false;
    }

    mutable std::vector<std::string> urls;
    std::function<void()> duringFetch;

  private:
    FakeMillisecondClock& pc_;
    int64_t pcAheadMs_;
    std::vector<Trip> trips_;
};

class MeasureClockOffsetTest : public ::testing::Test {
  protected:
    std::optional<int64_t> Measure(FakeServer& server) {
        return MeasureClockOffset(server, "http://h/sv_ticklark/websys/", "iaweb5.dat", pc, stop);
    }

    // The server reads its clock at .500 of its seconds (PC start .400, 2.4 s ahead, trips of
    // whole seconds), so each sample's guess of the dropped fraction is exact.
    FakeMillisecondClock pc{kSecondMs + 400};
    StopSignal stop;
    static constexpr int64_t kAhead = 2400;
};

TEST_F(MeasureClockOffsetTest, FiveTimedFetchesOfTheChangeCounterGiveTheMedianOffset) {
    FakeServer server(pc, kAhead, {{500, 500}, {500, 500}, {100, 2900}, {500, 500}, {500, 500}});
    EXPECT_EQ(Measure(server), kAhead);
    const std::vector<std::string> expected(5, "http://h/sv_ticklark/websys/zrnhnd_update.dat");
    EXPECT_EQ(server.urls, expected);
}

TEST_F(MeasureClockOffsetTest, APcClockBehindGivesANegativeOffset) {
    FakeServer server(pc, -90000, std::vector<FakeServer::Trip>(5, {300, 300}));
    const std::optional<int64_t> offset = Measure(server);
    ASSERT_TRUE(offset.has_value());
    EXPECT_NEAR(*offset, -90000, 500);  // the Date's fraction is guessed, not known
}

TEST_F(MeasureClockOffsetTest, OnlyAnswersWithADateHeaderAreSamples) {
    using A = FakeServer::Answer;
    FakeServer mixed(pc, kAhead,
                     {{500, 500, A::Failure},
                      {500, 500},
                      {500, 500, A::BodyAlone},
                      {500, 500},
                      {300, 700, A::Failure}});
    EXPECT_EQ(Measure(mixed), kAhead);
    EXPECT_EQ(mixed.urls.size(), 5u);

    FakeServer none(pc, kAhead,
                    {{500, 500, A::BodyAlone},
                     {500, 500, A::Failure},
                     {500, 500, A::BodyAlone},
                     {500, 500, A::BodyAlone},
                     {500, 500, A::Failure}});
    EXPECT_EQ(Measure(none), std::nullopt);
}

TEST_F(MeasureClockOffsetTest, TheStopSignalEndsTheMeasureWithoutAnAnswer) {
    FakeServer server(pc, kAhead, std::vector<FakeServer::Trip>(5, {500, 500}));
    server.duringFetch = [&] {
        if (server.urls.size() == 2) {
            stop.Stop();
        }
    };
    EXPECT_EQ(Measure(server), std::nullopt);
    EXPECT_EQ(server.urls.size(), 2u);
}

TEST(ClockOffsetText, SaysAheadBehindOrRightToOneDecimal) {
    const std::string ahead = "。アラートは補正した時刻で鳴ります。";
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
    const struct {
        int64_t offsetMs;
        bool balloon;
    } cases[] = {{0, false},    {60000, false}, {-60000, false},
                 {60001, true}, {-60001, true}, {3600000, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(ClockOffsetCallsForBalloon(c.offsetMs), c.balloon) << c.offsetMs;
    }
}

// Against the sample data server that ctest starts, on the same machine: its Date is the PC's
// own clock unless told to run off it.
class ServerClockOffset : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(SampleServerPort(), 0) << "no sample server: run through ctest";
    }
    void TearDown() override { SetServerClock(""); }

    // "?offset=S" shifts the server's clock by S seconds; "" puts it right again.
    static bool SetServerClock(const std::string& query) {
        return SampleServerControl("clock" + query).has_value();
    }
    std::optional<int64_t> Measure() {
        return MeasureClockOffset(client, SampleServerBaseUrl(), folder.File("iaweb5.dat"),
                                  TheSystemClock(), stop);
    }

    TempFolder folder;
    StopSignal stop;
    HttpClient client{5000, &stop};
};

TEST_F(ServerClockOffset, FindsThePcClockRightAgainstItsOwnServer) {
    const std::optional<int64_t> offset = Measure();
    ASSERT_TRUE(offset.has_value());
    EXPECT_LT(std::llabs(*offset), 1000);
}

TEST_F(ServerClockOffset, FindsThePcClockAheadOfAServerRunningBehind) {
    ASSERT_TRUE(SetServerClock("?offset=-90"));
    const std::optional<int64_t> offset = Measure();
    ASSERT_TRUE(offset.has_value());
    EXPECT_NEAR(*offset, 90000, 1000);
    EXPECT_TRUE(ClockOffsetCallsForBalloon(*offset));
}

}  // namespace
