/*
 * Checks the short mark, the stale flag and the tooltip that MarkIndicatorArrival derives from an
 * arrival time and the current time. The flag depends on the distance between the two, while the
 * mark's text depends on whether both fall on the same Tokyo day.
 */
#include "calendar/indicator_arrival.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Local times are Tokyo's: 2025-12-15 12:00 there.
constexpr int64_t kNoon = 1765767600;

TEST(TokyoTime, IndicatorArrivalMarkByAge) {
    // Up to 3600 seconds in either direction is fresh and 3601 is stale. A stamp of 0 means that
    // nothing has arrived yet.
    const struct {
        const char* what;
        int64_t arrivedAt;
        const char* text;
        bool stale;
    } cases[] = {
        {"never", 0, "未受信", true},
        {"ten minutes ago", kNoon - 600, "受信 11:50", false},
        {"exactly an hour ago", kNoon - 3600, "受信 11:00", false},
        {"a second more", kNoon - 3601, "受信 10:59", true},
        {"yesterday evening", kNoon - 15 * 3600, "受信 12/14", true},
        {"the clock a little behind the stamp", kNoon + 300, "受信 12:05", false},
        {"the clock far behind the stamp", kNoon + 3601, "受信 13:00", true},
        {"the stamp on another day ahead", kNoon + 86400, "受信 12/16", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ArrivalMark mark = MarkIndicatorArrival(c.arrivedAt, kNoon);
        EXPECT_EQ(mark.text, c.text);
        EXPECT_EQ(mark.stale, c.stale);
    }
}

TEST(TokyoTime, IndicatorArrivalOnAnotherDayShowsItsDateWhileStillFresh) {
    const int64_t midnight = kNoon + 12 * 3600;  // 12-16 00:00
    // The two times are only 20 minutes apart but on either side of midnight, so the mark shows a
    // date and is still fresh.
    const ArrivalMark mark = MarkIndicatorArrival(midnight - 600, midnight + 600);
    EXPECT_EQ(mark.text, "受信 12/15");
    EXPECT_FALSE(mark.stale);
    EXPECT_EQ(mark.tooltip, "指標データの最終受信 2025/12/15 23:50");
}

TEST(TokyoTime, IndicatorArrivalTooltipSaysWhatStaleDataMeans) {
    const std::string missing = "新しい指標や変更された指標が表示されていない可能性があります。";
    EXPECT_EQ(MarkIndicatorArrival(kNoon - 7200, kNoon).tooltip,
              "指標データを1時間以上受信していません(最終受信 2025/12/15 10:00)。" + missing);
    EXPECT_EQ(MarkIndicatorArrival(0, kNoon).tooltip,
              "指標データをまだ受信していません。" + missing);
}

}  // namespace
