/*
 * Drives a BalloonQueue with made-up millisecond times, so nothing here waits for a real clock. A
 * number written into each balloon's title and parsed back out tells the balloons apart. ShownOver
 * plays a timetable of offers against the queue and returns what came out and when, which the
 * table test compares with whole expected lists; the last test overfills the queue directly while
 * one balloon still has its turn.
 */
#include "gadget/balloon_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The number goes in the title: the queue must keep each balloon's own texts.
Balloon Numbered(int n) {
    return Balloon{BalloonKind::News, std::to_string(n), "text", 30};
}

int NumberOf(const Balloon& balloon) {
    return std::stoi(balloon.title);
}

// What was shown when: each offer and each second's tick of the gadget from 0 to `endMs`.
struct Shown {
    int kind;
    int64_t atMs;
    bool operator==(const Shown&) const = default;
};

// The offers must be sorted by time: the inner loop stops at the first one not yet due.
std::vector<Shown> ShownOver(const std::vector<std::pair<int64_t, int>>& offers, int64_t endMs) {
    BalloonQueue queue;
    std::vector<Shown> shown;
    size_t next = 0;
    // Half-second steps let an offer fall between two ticks. In the third case balloon 2 is
    // offered at 500 and refused, then asked for again only at whole seconds.
    for (int64_t now = 0; now <= endMs; now += 500) {
        for (; next < offers.size() && offers[next].first <= now; ++next) {
            queue.Add(Numbered(offers[next].second));
            if (auto balloon = queue.Next(now)) {  // as the gadget shows one at once
                shown.push_back({NumberOf(*balloon), now});
            }
        }
        if (now % 1000 == 0) {
            if (auto balloon = queue.Next(now)) {
                shown.push_back({NumberOf(*balloon), now});
            }
        }
    }
    return shown;
}

TEST(BalloonQueue, EachBalloonHasItsTurnInTheOrderTheyCame) {
    struct Case {
        const char* what;
        std::vector<std::pair<int64_t, int>> offers;  // (at ms, kind)
        std::vector<Shown> shown;
    } cases[] = {
        {"one alone is shown at once", {{0, 1}}, {{1, 0}}},
        {"two far apart are both shown at once", {{0, 1}, {20000, 2}}, {{1, 0}, {2, 20000}}},
        {"the second waits for the first's turn",
         {{0, 1}, {500, 2}},
         {{1, 0}, {2, kBalloonTurnMs}}},
        {"three at once follow one another",
         {{1000, 1}, {1000, 2}, {1000, 3}},
         {{1, 1000}, {2, 1000 + kBalloonTurnMs}, {3, 1000 + 2 * kBalloonTurnMs}}},
        {"one that comes while others wait goes behind them",
         {{0, 1}, {1000, 2}, {2000, 3}},
         {{1, 0}, {2, kBalloonTurnMs}, {3, 2 * kBalloonTurnMs}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownOver(c.offers, 60000), c.shown) << c.what;
    }
}

TEST(BalloonQueue, TooManyWaitingDropTheOldestWaitingOnes) {
    BalloonQueue queue;
    // Balloon 0 takes the turn at time 0, so the ones added below have to wait.
    queue.Add(Numbered(0));
    ASSERT_TRUE(queue.Next(0).has_value());
    const int offered = static_cast<int>(kMostWaitingBalloons) + 3;
    for (int kind = 1; kind <= offered; ++kind) {
        queue.Add(Numbered(kind));
        EXPECT_FALSE(queue.Next(0).has_value());
    }
    std::vector<int> shown;
    for (int64_t now = kBalloonTurnMs; now < 100 * kBalloonTurnMs; now += kBalloonTurnMs) {
        if (auto balloon = queue.Next(now)) {
            shown.push_back(NumberOf(*balloon));
        }
    }
    std::vector<int> newest;
    // With three offered beyond the bound, 1 to 3 are dropped and the list starts at 4.
    for (int kind = offered - static_cast<int>(kMostWaitingBalloons) + 1; kind <= offered; ++kind) {
        newest.push_back(kind);
    }
    EXPECT_EQ(shown, newest);
}

}  // namespace
