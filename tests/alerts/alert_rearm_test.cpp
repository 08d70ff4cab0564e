#include "alerts/alert_rearm.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "alerts/alert_run.h"
#include "alerts/alert_steps.h"

namespace {

constexpr int64_t kRelease = 1765872000;  // 2025-12-16 17:00 JST
constexpr uint32_t kMinuteBits = 0x1FFFF;
constexpr uint32_t kFinalBits = kJustBeforeStepBit | kAtReleaseStepBit;

TEST(RearmedSteps, ClearsTheStepsWhoseWindowUnderTheNewTimeIsStillAhead) {
    const struct {
        uint32_t fired;
        int64_t secondsToNewTime;
        uint32_t expected;
    } cases[] = {
        {kMinuteBits | kFinalBits, 7200, 0},          // every window ahead
        {kMinuteBits | kFinalBits, 7199, 1u << 16},   // two hours: open now, stays done
        {0x1FFF0, 300, 0x1FFE0},                      // five minutes: its window begins next
        {0x1FFF0, 299, 0x1FFF0},                      // five minutes: open now, stays done
        {0x1FFF0, 2090, 0x1F000},                     // 30 minutes and below again ahead
        {0x0F000, 1700, 0x0F000},                     // 30 minutes open and not done: stays so
        {kMinuteBits | kFinalBits, 20, kMinuteBits},  // both final steps ahead
        {kMinuteBits | kFinalBits, 19, kMinuteBits | kJustBeforeStepBit},
        {kMinuteBits | kFinalBits, 6, kMinuteBits | kJustBeforeStepBit},
        {kMinuteBits | kFinalBits, 5, kMinuteBits | kFinalBits},
        {kMinuteBits | kFinalBits, 0, kMinuteBits | kFinalBits},    // moved to now
        {kMinuteBits | kFinalBits, -60, kMinuteBits | kFinalBits},  // moved into the past
        {0xFF3E0000, 7200, 0xFF3E0000},                             // bits of no step stay
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RearmedSteps(c.fired, kRelease + c.secondsToNewTime, kRelease), c.expected)
            << std::hex << c.fired << std::dec << " " << c.secondsToNewTime;
    }
}

// A ticked release followed by the alert timing from two hours before it; at `moveAt` an import
// moves it to `newTime` and re-arms its steps.
struct MoveScenario {
    void RunWithMove(int64_t moveAt, int64_t newTime) {
        run.AddRelease("米・雇用統計", kRelease);
        run.Tick(kRelease - 7300, moveAt);
        heardBeforeMove = run.StepSlots();
        firedBeforeMove = Stored().firedSteps;

        IndicatorRecord moved = Stored();
        moved.releaseTime = newTime;
        run.store.refreshFrom(Stored(), moved);
        Stored().firedSteps = RearmedSteps(Stored().firedSteps, newTime, moveAt);

        const size_t before = run.played.size();
        run.Tick(moveAt + 1, newTime + 1);
        for (size_t i = before; i < run.played.size(); ++i) {
            if (run.played[i].slot != kSlotAnnouncementChime) {
                heardAfterMove.push_back(run.played[i]);
            }
        }
    }

    IndicatorRecord& Stored() {
        IndicatorRecord probe;
        probe.name = "米・雇用統計";
        probe.country = 10;
        return *run.store.findSame(probe);
    }

    std::vector<int> SlotsAfterMove() const {
        std::vector<int> slots;
        for (const AlertRun::Played& sound : heardAfterMove) {
            slots.push_back(sound.slot);
        }
        return slots;
    }

    AlertRun run{kRelease - 7300};
    std::vector<int> heardBeforeMove;
    uint32_t firedBeforeMove = 0;
    std::vector<AlertRun::Played> heardAfterMove;
};

TEST(MovedRelease, MovedLaterTheLeadTimesStillAheadSoundAgainAtTheNewTime) {
    MoveScenario moved;
    const int64_t newTime = kRelease + 1800;
    moved.RunWithMove(kRelease - 290, newTime);  // "５分前" was heard at 299 seconds before
    EXPECT_EQ(moved.heardBeforeMove,
              (std::vector<int>{16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4}));
    // 2090 seconds before the new time: from 30 minutes down everything again, once each.
    EXPECT_EQ(moved.SlotsAfterMove(),
              (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 18, 19}));
    EXPECT_EQ(moved.heardAfterMove.front().at, newTime - 1797);  // its chime at 1799
    EXPECT_EQ(moved.Stored().firedSteps, kMinuteBits | kFinalBits);
}

TEST(MovedRelease, MovedByAFewSecondsTheStepJustHeardIsNotHeardAgain) {
    MoveScenario moved;
    moved.RunWithMove(kRelease - 290, kRelease + 3);  // its window, 300 to 270 before, is open
    EXPECT_EQ(moved.heardBeforeMove.back(), 4);
    EXPECT_EQ(moved.SlotsAfterMove(), (std::vector<int>{3, 2, 1, 0, 18, 19}));
}

TEST(MovedRelease, MovedEarlierAnOpenWindowNotYetHeardSoundsAtOnceAndNothingIsReplayed) {
    MoveScenario moved;
    const int64_t moveAt = kRelease - 2000;
    const int64_t newTime = moveAt + 1700;  // inside the 30-minute window of the new time
    moved.RunWithMove(moveAt, newTime);
    EXPECT_EQ(moved.heardBeforeMove, (std::vector<int>{16, 15, 14, 13, 12}));
    EXPECT_EQ(moved.SlotsAfterMove(),
              (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 18, 19}));
    EXPECT_EQ(moved.heardAfterMove.front().at, moveAt + 3);  // its chime at the first tick
}

// Every step with the seconds to release in which it sounds: [latest, upperBound).
struct StepBounds {
    int slot;
    uint32_t bit;
    int64_t latest;
    int64_t upperBound;
};
std::vector<StepBounds> AllSteps() {
    std::vector<StepBounds> steps;
    for (int step = 0; step < kMinuteSteps; ++step) {
        steps.push_back(
            {step, 1u << step, kMinuteStepWindows[step].latest, kMinuteStepWindows[step].leadTime});
    }
    steps.push_back({kSlotJustBefore, kJustBeforeStepBit, 1, kJustBeforeSeconds});
    steps.push_back({kSlotAtRelease, kAtReleaseStepBit, 1, kAtReleaseSeconds});
    return steps;
}

// Moves at many moments by many amounts: after the move no step sounds twice, every step whose
// window under the new time was still ahead sounds, and a step heard before whose window is open
// at the move is not heard again.
TEST(MovedRelease, ManyMovesNoStepTwiceNoneAheadLostNoneHeardReplayed) {
    // Never inside a chime's 2-second gap: the step sound a chime announced follows it whatever
    // happens meanwhile, so it belongs to before the move.
    const int64_t movesAt[] = {7300, 5300, 2000, 590, 297, 290, 45, 15};
    const int64_t shifts[] = {-3600, -300, -3, 3, 60, 1800};
    for (int64_t secondsBefore : movesAt) {
        for (int64_t shift : shifts) {
            const int64_t secondsToNewTime = secondsBefore + shift;
            if (secondsToNewTime <= 0) {
                continue;
            }
            SCOPED_TRACE(::testing::Message()
                         << "moved at " << secondsBefore << " s before by " << shift << " s");
            MoveScenario scenario;
            scenario.RunWithMove(kRelease - secondsBefore, kRelease + shift);
            const std::vector<int> after = scenario.SlotsAfterMove();
            for (const StepBounds& step : AllSteps()) {
                const auto times = std::count(after.begin(), after.end(), step.slot);
                EXPECT_LE(times, 1) << "slot " << step.slot;
                if (secondsToNewTime >= step.upperBound) {
                    EXPECT_EQ(times, 1) << "slot " << step.slot << " lost";
                }
                const bool openAtMove =
                    secondsToNewTime < step.upperBound && secondsToNewTime >= step.latest;
                if (openAtMove && (scenario.firedBeforeMove & step.bit) != 0) {
                    EXPECT_EQ(times, 0) << "slot " << step.slot << " replayed";
                }
            }
        }
    }
}

}  // namespace
