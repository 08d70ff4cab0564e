// Mute choices in local time (the TokyoTime and NewYorkTime suites run with their zone) and the
// alert timing while muted.
#include "alerts/alert_mute.h"

#include <gtest/gtest.h>

#include "alerts/alert_run.h"
#include "common/os.h"

namespace {

// The result of the conversion is dereferenced unchecked, so pass only wall times that exist in
// the zone the suite runs in.
int64_t Local(int year, int month, int day, int hour, int minute, int second = 0) {
    return *os::LocalToUtc(LocalDateTime{year, month, day, hour, minute, second});
}

// An empty `expected` means that the choice leaves nothing muted.
struct MuteCase {
    const char* what;
    MuteChoice choice;
    int64_t chosenAt;
    std::optional<int64_t> expected;
};

// The check is EXPECT and not ASSERT, so one wrong case does not hide those after it; `what` names
// the case in the failure.
void ExpectMutes(std::initializer_list<MuteCase> cases) {
    for (const MuteCase& c : cases) {
        EXPECT_EQ(MutedUntil(c.choice, c.chosenAt), c.expected) << c.what;
    }
}

TEST(TokyoTime, MuteEndsAfterItsSpanOrAtTheNextSevenInTheMorning) {
    constexpr auto kMorning = MuteChoice::UntilMorning;
    ExpectMutes({
        {"at 02:00, the same morning", kMorning, Local(2026, 1, 15, 2, 0),
         Local(2026, 1, 15, 7, 0)},
        {"at midnight, the same morning", kMorning, Local(2026, 1, 15, 0, 0),
         Local(2026, 1, 15, 7, 0)},
        {"a second before seven, that seven", kMorning, Local(2026, 1, 15, 6, 59, 59),
         Local(2026, 1, 15, 7, 0)},
        {"at seven itself, the next morning", kMorning, Local(2026, 1, 15, 7, 0),
         Local(2026, 1, 16, 7, 0)},
        {"at 23:00 JST (14:00 UTC), the next morning (22:00 UTC)", kMorning, 1768485600,
         1768514400},
        {"across the month's end", kMorning, Local(2026, 1, 31, 23, 30), Local(2026, 2, 1, 7, 0)},
        {"across the year's end", kMorning, Local(2025, 12, 31, 23, 30), Local(2026, 1, 1, 7, 0)},
        {"onto a leap day", kMorning, Local(2028, 2, 28, 8, 0), Local(2028, 2, 29, 7, 0)},
        {"30 minutes across midnight", MuteChoice::ThirtyMinutes, Local(2026, 1, 15, 23, 45),
         Local(2026, 1, 16, 0, 15)},
        {"an hour across midnight", MuteChoice::OneHour, Local(2026, 1, 15, 23, 30),
         Local(2026, 1, 16, 0, 30)},
        {"off", MuteChoice::Off, Local(2026, 1, 15, 23, 30), std::nullopt},
    });
}

// The moments are given in UTC seconds because 01:30 comes twice on the autumn night, and a wall
// time could not say which one is meant. The first 01:30 is 6.5 hours before 07:00 EST, the second
// 5.5 hours, and both must end at the same UTC second.
TEST(NewYorkTime, MuteUntilMorningEndsAtSevenOnTheWallAcrossDaylightSavingChanges) {
    constexpr auto kMorning = MuteChoice::UntilMorning;
    ExpectMutes({
        // 2026-03-08: clocks go from 02:00 EST to 03:00 EDT; 07:00 EDT is 11:00 UTC.
        {"23:00 EST the evening before: 7 hours", kMorning, 1772942400, 1772942400 + 7 * 3600},
        {"01:30 EST before the change", kMorning, 1772951400, 1772967600},
        {"03:30 EDT after the change", kMorning, 1772955000, 1772967600},
        // 2026-11-01: clocks go from 02:00 EDT back to 01:00 EST; 07:00 EST is 12:00 UTC.
        {"23:00 EDT the evening before: 9 hours", kMorning, 1793502000, 1793502000 + 9 * 3600},
        {"the first 01:30 (EDT)", kMorning, 1793511000, 1793534400},
        {"the second 01:30 (EST)", kMorning, 1793514600, 1793534400},
        // A span is a span: an hour from 01:30 EST is 03:30 EDT on the wall.
        {"an hour across the spring change", MuteChoice::OneHour, 1772951400, 1772955000},
        {"30 minutes across the autumn change", MuteChoice::ThirtyMinutes, 1793513700, 1793515500},
    });
}

// The end itself is no longer muted: a mute until 1000 covers 999 but not 1000. The same bound is
// checked on the free function and on AlertMute, where thirty minutes chosen at 1000 end at 1000 +
// 1800 = 2800.
TEST(AlertMute, LastsUpToTheSecondBeforeItsEnd) {
    EXPECT_FALSE(IsMuted(std::nullopt, 1000));
    EXPECT_TRUE(IsMuted(1000, 0));
    EXPECT_TRUE(IsMuted(1000, 999));
    EXPECT_FALSE(IsMuted(1000, 1000));
    EXPECT_FALSE(IsMuted(1000, 5000));

    AlertMute mute;
    EXPECT_FALSE(mute.IsMuted(1000));
    mute.Choose(MuteChoice::ThirtyMinutes, 1000);
    EXPECT_EQ(mute.Until(), 2800);
    EXPECT_TRUE(mute.IsMuted(2799));
    EXPECT_FALSE(mute.IsMuted(2800));
    mute.Choose(MuteChoice::Off, 1500);
    EXPECT_EQ(mute.Until(), std::nullopt);
    EXPECT_FALSE(mute.IsMuted(1500));
}

constexpr int64_t kRelease = 1765872000;  // 2025-12-16 17:00 JST

class MutedAlertTest : public ::testing::Test {
  protected:
    // Reads the first record of the store, so a test that uses it should add just one release.
    uint32_t FiredSteps() { return run.store.records().begin()->second.firedSteps; }

    // Must stay declared before `run`, which is given its address: members are built in this order
    // and destroyed in reverse, so the mute outlives the timing that points to it.
    AlertMute mute;
    AlertRun run{kRelease - 7300, &mute};
};

TEST_F(MutedAlertTest, StepsDueWhileMutedAreMarkedDoneSilentlyAndNotReplayedAfterwards) {
    run.AddRelease("米・雇用統計", kRelease);
    // 1800 seconds from 2000 before the release end at 200 before it, so 201 is the last muted
    // second.
    mute.Choose(MuteChoice::ThirtyMinutes, kRelease - 2000);  // until 200 seconds before
    run.Tick(kRelease - 2000, kRelease - 201);
    EXPECT_TRUE(run.played.empty());
    EXPECT_EQ(FiredSteps(), 0x1FFF8u);  // 30 minutes down to 4 minutes, all done

    // The mute is over at the first of these ticks, but the 4-minute step is already marked and
    // stays silent. The next sound belongs to the 3-minute step, whose chime comes at 179 seconds
    // before.
    run.Tick(kRelease - 200, kRelease);
    EXPECT_EQ(run.StepSlots(), (std::vector<int>{2, 1, 0, 18, 19}));
    EXPECT_EQ(run.played.front(), (AlertRun::Played{kRelease - 179, kSlotAnnouncementChime}));
}

TEST_F(MutedAlertTest, TheFinalStepsAreMarkedWhileMuted) {
    run.AddRelease("米・雇用統計", kRelease);
    // The hour reaches far past the release, so both final steps, due in the last 20 seconds, fall
    // inside the mute.
    mute.Choose(MuteChoice::OneHour, kRelease - 30);
    run.Tick(kRelease - 30, kRelease);
    EXPECT_TRUE(run.played.empty());
    EXPECT_EQ(FiredSteps() & (kJustBeforeStepBit | kAtReleaseStepBit),
              kJustBeforeStepBit | kAtReleaseStepBit);
}

TEST_F(MutedAlertTest, AMuteChosenDuringTheChimesGapSilencesTheStepItAnnounced) {
    run.AddRelease("米・雇用統計", kRelease);
    run.Tick(kRelease - 61, kRelease - 59);  // the chime of "１分前" at 59 seconds before
    ASSERT_EQ(run.played, (std::vector<AlertRun::Played>{{kRelease - 59, kSlotAnnouncementChime}}));
    // The step's own sound would follow at 57 seconds before, two seconds after its chime. The
    // mute has to be looked at again when the gap ends, not just when the chime starts.
    mute.Choose(MuteChoice::ThirtyMinutes, kRelease - 58);
    run.Tick(kRelease - 58, kRelease - 50);
    EXPECT_EQ(run.played.size(), 1u);
}

TEST_F(MutedAlertTest, TurnedOffTheAlertsSoundAgain) {
    run.AddRelease("米・雇用統計", kRelease);
    mute.Choose(MuteChoice::OneHour, kRelease - 100);
    // Off replaces the hour chosen in the same second, so the one-minute step sounds as if nothing
    // had been muted.
    mute.Choose(MuteChoice::Off, kRelease - 100);
    run.Tick(kRelease - 61, kRelease - 50);
    EXPECT_EQ(run.StepSlots(), std::vector<int>{0});
}

}  // namespace
