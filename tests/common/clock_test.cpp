#include "common/clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "common/os.h"
#include "support/fake_clock.h"

namespace {

constexpr int64_t kSecond = 1765872000;  // 2025-12-16 08:00 UTC

TEST(CorrectedClock, SubtractsTheOffsetAndRoundsDownToTheSecond) {
    struct Case {
        int64_t pcMs;
        int64_t offsetMs;
        int64_t expected;
    };
    const Case cases[] = {
        {kSecond * 1000 + 999, 0, kSecond},         // no offset: the PC's own second
        {kSecond * 1000 + 999, 2400, kSecond - 2},  // ahead 2.4 s: 0.999 - 2.4 is 2 s back
        {kSecond * 1000 + 400, 400, kSecond},       // lands on the second's start
        {kSecond * 1000 + 400, 401, kSecond - 1},   // one millisecond before it
        {kSecond * 1000 + 999, -1, kSecond + 1},    // behind: the next second
        {kSecond * 1000, -90000, kSecond + 90},     // a minute and a half behind
        {500, 1500, -1},                            // below zero still rounds down
    };
    FakeMillisecondClock pc(0);
    CorrectedClock clock(pc);
    for (const Case& c : cases) {
        pc.Set(c.pcMs);
        clock.SetOffsetMilliseconds(c.offsetMs);
        EXPECT_EQ(clock.Now(), c.expected) << c.pcMs << " " << c.offsetMs;
        EXPECT_EQ(clock.OffsetMilliseconds(), c.offsetMs);
    }
}

TEST(CorrectedClock, FollowsThePcClockAsItMoves) {
    FakeMillisecondClock pc(kSecond * 1000);
    CorrectedClock clock(pc);
    clock.SetOffsetMilliseconds(-2500);
    EXPECT_EQ(clock.Now(), kSecond + 2);
    pc.Advance(500);
    EXPECT_EQ(clock.Now(), kSecond + 3);
}

// The seam's clock is the same clock as the C library's seconds, to the millisecond.
TEST(UtcMilliseconds, AgreesWithTheSystemSeconds) {
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const int64_t seam = os::UtcMilliseconds();
    const int64_t program = TheSystemClock().NowMilliseconds();
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    for (int64_t milliseconds : {seam, program}) {
        EXPECT_GE(milliseconds, before * 1000);
        EXPECT_LT(milliseconds, (after + 1) * 1000);
    }
}

}  // namespace
