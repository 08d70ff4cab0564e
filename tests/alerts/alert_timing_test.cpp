/*
 * Runs the alert timing on a fake clock and checks which sounds it plays, at which second, and
 * which steps it marks as done. The fixture is itself the sound player and the one-shot timer: it
 * records each sound and remembers when a chime's gap ends. RunSeconds then moves the clock,
 * reports an elapsed gap and ticks, in that order, once per second. Marks are read from the store
 * in memory or from the file the timing saves, which also stands in for a restart of the program.
 */
#include "alerts/alert_timing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "alerts/sound_slots.h"
#include "common/os.h"
#include "support/fake_clock.h"
#include "support/recording_messages.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kRelease = 1765872000;  // 2025-12-16 17:00 JST

// Times count down to kRelease, so a sound after the release would have a negative
// `secondsBefore`.
struct Played {
    int64_t secondsBefore;
    std::string file;
    bool operator==(const Played&) const = default;
};

// Google Test prints a mismatch through this operator; without it a failure would show the struct
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const Played& played) {
    return out << "{" << played.secondsBefore << ", " << played.file << "}";
}

// The default file of a slot, as the alert timing hands it to the player.
std::string File(int slot) {
    return DefaultSoundFile(slot);
}

class AlertTimingTest : public ::testing::Test, public SoundPlayer, public OneShotTimer {
  protected:
    void playSound(const std::string& path, int delayMs) override {
        EXPECT_EQ(delayMs, 0);
        played.push_back({kRelease - clock.Now(), path});
    }
    void Start(int milliseconds) override {
        EXPECT_EQ(milliseconds, 2000);
        // A second gap may not start while one is running, since the fixture has room for a single
        // end time.
        EXPECT_FALSE(gapEndsAt.has_value());
        gapEndsAt = clock.Now() + 2;
    }

    IndicatorRecord& AddRelease(const std::string& name, int64_t releaseTime, bool alertOn = true) {
        IndicatorRecord record;
        record.name = name;
        record.releaseTime = releaseTime;
        record.country = 10;
        record.alertOn = alertOn;
        return store.add(record, nextRecordId);
    }

    // One timer tick per second from `from` down to `to` seconds before kRelease, the gap ending
    // as a window timer would end it.
    void RunSeconds(int64_t from, int64_t to) {
        for (int64_t before = from; before >= to; --before) {
            clock.Set(kRelease - before);
            // The gap ends before the tick of the same second, so an announced sound is recorded
            // ahead of whatever that tick plays.
            if (gapEndsAt && *gapEndsAt <= clock.Now()) {
                gapEndsAt.reset();
                timing.OnGapElapsed();
            }
            timing.alertTick();
        }
    }

    uint32_t FiredSteps(const std::string& name) {
        // The probe carries a name and a country but no release time, so releases in one test need
        // different names. The result is dereferenced unchecked: the name must be in the store.
        IndicatorRecord probe;
        probe.name = name;
        probe.country = 10;
        return store.findSame(probe)->firedSteps;
    }

    TempFolder folder;
    std::string storePath = folder.File("iaindex2.dat");
    IndicatorStore store;
    int32_t nextRecordId = 1;
    Settings settings;
    FakeClock clock{kRelease - 10000};
    std::optional<int64_t> gapEndsAt;
    std::vector<Played> played;
    RecordingMessages saveFailures;
    SaveReport saves{folder.Path(), &saveFailures};
    // Must stay the last member: it is built from the store, settings, clock, path and save report
    // above, and these have to exist first and be destroyed after it.
    AlertTiming timing{{store, settings, *this, clock, *this, storePath, nullptr, &saves}};
};

TEST_F(AlertTimingTest, AStartMidwayPlaysFromTheCurrentStepOnwardWithChimesAndGaps) {
    AddRelease("雇用統計", kRelease);
    // A minute step's chime comes one second inside its lead time and its sound two seconds later:
    // for 7 minutes, 420 seconds, that is 419 and 417. The sound at 5 seconds before has no chime.
    RunSeconds(470, -2);
    const std::vector<Played> expected = {
        {470, File(17)}, {468, File(7)},  // 8 minutes: steps 8-16 are already over
        {419, File(17)}, {417, File(6)},  {359, File(17)}, {357, File(5)},  {299, File(17)},
        {297, File(4)},  {239, File(17)}, {237, File(3)},  {179, File(17)}, {177, File(2)},
        {119, File(17)}, {117, File(1)},  {59, File(17)},  {57, File(0)},   {19, File(17)},
        {17, File(18)},  {5, File(19)},
    };
    EXPECT_EQ(played, expected);
    EXPECT_EQ(FiredSteps("雇用統計"), 0x1FFFFu | kJustBeforeStepBit | kAtReleaseStepBit);
}

TEST_F(AlertTimingTest, TheFirstTickMarksTheStepAndEveryLongerLeadAndSaves) {
    AddRelease("雇用統計", kRelease);
    // A single tick plays just the chime, so the marks are set and saved when the step begins, not
    // when its sound follows.
    RunSeconds(470, 470);
    EXPECT_EQ(FiredSteps("雇用統計"), 0x1FF80u);  // bits 7-16
    IndicatorStore reloaded;
    int32_t ids = 0;
    reloaded.load(storePath, kRelease - 470, ids);
    EXPECT_EQ(reloaded.records().begin()->second.firedSteps, 0x1FF80u);
}

// A disk that is full at every step: the steps still sound and are marked in memory, so none
// sounds twice; the user hears of it once, and the first save that works writes the marks.
TEST_F(AlertTimingTest, MarksThatCannotBeSavedAreToldOnceAndKeptUntilASaveWorks) {
    AddRelease("雇用統計", kRelease);
    os::testing::InjectWriteFault(os::testing::WriteFault::DiskFull, 0);
    RunSeconds(470, 400);
    // Lifted before the checks, so that the run at 359 seconds can save.
    os::testing::InjectWriteFault(os::testing::WriteFault::None, 0);
    EXPECT_EQ(played.size(), 4u);  // steps 7 and 6, each with its chime
    EXPECT_EQ(FiredSteps("雇用統計"), 0x1FFC0u);
    EXPECT_EQ(saveFailures.errors, std::vector<std::string>{SaveFailureText(folder.Path())});
    EXPECT_FALSE(std::filesystem::exists(storePath));

    RunSeconds(359, 359);
    IndicatorStore reloaded;
    int32_t ids = 0;
    reloaded.load(storePath, kRelease - 359, ids);
    // The one successful save writes bits 5 to 16, including those of steps 7 and 6, whose own
    // saves failed.
    EXPECT_EQ(reloaded.records().begin()->second.firedSteps, 0x1FFE0u);
    EXPECT_EQ(saveFailures.errors.size(), 1u);
}

TEST_F(AlertTimingTest, ADisabledStepPlaysNothingNotEvenTheChimeButIsMarkedDone) {
    setSlotEnabled(settings, 7, false);
    AddRelease("雇用統計", kRelease);
    // Stops at 440, before the 7-minute step begins at 419 and could play something of its own.
    RunSeconds(470, 440);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(FiredSteps("雇用統計"), 0x1FF80u);
}

TEST_F(AlertTimingTest, WithoutTheChimeStepSoundsPlayAtOnce) {
    setSlotEnabled(settings, 17, false);
    AddRelease("雇用統計", kRelease);
    RunSeconds(62, -1);
    // With no chime there is no gap either: the sounds come at 59 and 19 seconds before, where the
    // chimes would have been, not at 57 and 17.
    const std::vector<Played> expected = {{59, File(0)}, {19, File(18)}, {5, File(19)}};
    EXPECT_EQ(played, expected);
}

TEST_F(AlertTimingTest, JustBeforeWithItsSoundDisabledPlaysOnlyTheChime) {
    setSlotEnabled(settings, 18, false);
    AddRelease("雇用統計", kRelease);
    RunSeconds(21, 8);
    // Unlike a disabled minute step, which drops its chime too, this step keeps the chime. The run
    // ends at 8, before the last sound is due at 5.
    const std::vector<Played> expected = {{19, File(17)}};
    EXPECT_EQ(played, expected);
    EXPECT_NE(FiredSteps("雇用統計") & kJustBeforeStepBit, 0u);
}

TEST_F(AlertTimingTest, ReleasesOfTheSameSecondShareOneSequence) {
    AddRelease("米・小売売上高", kRelease);
    AddRelease("米・消費者物価指数", kRelease);
    RunSeconds(61, 50);
    const std::vector<Played> expected = {{59, File(17)}, {57, File(0)}};
    EXPECT_EQ(played, expected);
    EXPECT_EQ(FiredSteps("米・小売売上高"), 0x1FFFFu);
    EXPECT_EQ(FiredSteps("米・消費者物価指数"), 0x1FFFFu);
}

TEST_F(AlertTimingTest, AnEarlierReleaseHidesTheStepsOfTheNextOneWhileItIsPending) {
    AddRelease("10:00の指標", kRelease - 300);
    AddRelease("10:05の指標", kRelease);
    RunSeconds(840, 280);  // 09:51:00 to 10:00:20 for releases at 10:00 and 10:05
    // The 10:05 release's 10-minute step (09:55:01-09:55:30) fell while 10:00 was pending; its
    // 5-minute step sounds at 10:00:01.
    for (const Played& sound : played) {
        // The run starts 540 seconds before the earlier release, when that one's 10-minute window
        // is already over, so slot 9 could only have come from the later release.
        EXPECT_NE(sound.file, File(9)) << sound;
    }
    const std::vector<Played> tail(played.end() - 2, played.end());
    const std::vector<Played> expected = {{299, File(17)}, {297, File(4)}};
    EXPECT_EQ(tail, expected);
}

TEST_F(AlertTimingTest, ADisabledReleaseIsSkippedForTheNextEnabledOne) {
    AddRelease("通知なし", kRelease - 10, false);
    AddRelease("通知あり", kRelease);
    // At the first of these ticks the unticked release is 51 seconds away and the ticked one 61.
    // The first sound at 59 shows that the ticked one is being counted.
    RunSeconds(61, 56);
    const std::vector<Played> expected = {{59, File(17)}, {57, File(0)}};
    EXPECT_EQ(played, expected);
    EXPECT_EQ(FiredSteps("通知なし"), 0u);
}

TEST_F(AlertTimingTest, ARestartInsideAWindowDoesNotRepeatTheStep) {
    AddRelease("雇用統計", kRelease);
    RunSeconds(470, 466);
    played.clear();

    IndicatorStore restarted;
    int32_t ids = 0;
    restarted.load(storePath, kRelease - 460, ids);
    AlertTiming afterRestart({restarted, settings, *this, clock, *this, storePath});
    // 460 seconds before is still inside the 8-minute window, so only the marks loaded from the
    // file keep the step silent.
    clock.Set(kRelease - 460);
    afterRestart.alertTick();
    EXPECT_TRUE(played.empty());
}

TEST_F(AlertTimingTest, BothFinalStepsRunInOneTickAfterAStartFiveSecondsBefore) {
    AddRelease("政策金利", kRelease);
    RunSeconds(5, 0);
    // The chime at 5 holds back both sounds until its gap ends at 3, where they follow in step
    // order.
    const std::vector<Played> expected = {{5, File(17)}, {3, File(18)}, {3, File(19)}};
    EXPECT_EQ(played, expected);
    EXPECT_EQ(FiredSteps("政策金利") & (kJustBeforeStepBit | kAtReleaseStepBit),
              kJustBeforeStepBit | kAtReleaseStepBit);
}

TEST_F(AlertTimingTest, TheReleaseSecondEndsTheCandidacy) {
    AddRelease("政策金利", kRelease);
    // A tick exactly at the release second finds no release pending, so it neither plays nor marks
    // anything.
    clock.Set(kRelease);
    timing.alertTick();
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(FiredSteps("政策金利"), 0u);
}

}  // namespace
