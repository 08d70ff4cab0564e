/*
 * Pins down the table of 23 alert sounds and the functions that read it, using a second copy of
 * the table written out by hand. One slot number ties everything together: it indexes the table
 * and Settings::soundFile, and it is the bit position in the Settings::soundEnabled mask. The
 * tests therefore check the table first, then the mask, then the two functions that combine them,
 * the reset to wave files and the reminder lead.
 */
#include "alerts/sound_slots.h"

#include <gtest/gtest.h>

namespace {

// Rows are matched by position, so a row inserted in the middle shifts the later ones. Too many
// rows fail to compile, but too few leave null pointers at the end.
struct SlotRow {
    const char* label;
    const char* defaultFile;
    // Differs from defaultFile only in slots 0 to 16, where .mp3 becomes .wav; slots 17 to 22 are
    // wave files already.
    const char* waveFile;
};

// Slot i is row i.
const SlotRow kExpectedSlots[kSoundSlotCount] = {
    {"１分前", "sound\\default\\1.mp3", "sound\\default\\1.wav"},
    {"２分前", "sound\\default\\2.mp3", "sound\\default\\2.wav"},
    {"３分前", "sound\\default\\3.mp3", "sound\\default\\3.wav"},
    {"４分前", "sound\\default\\4.mp3", "sound\\default\\4.wav"},
    {"５分前", "sound\\default\\5.mp3", "sound\\default\\5.wav"},
    {"６分前", "sound\\default\\6.mp3", "sound\\default\\6.wav"},
    {"７分前", "sound\\default\\7.mp3", "sound\\default\\7.wav"},
    {"８分前", "sound\\default\\8.mp3", "sound\\default\\8.wav"},
    {"９分前", "sound\\default\\9.mp3", "sound\\default\\9.wav"},
    {"１０分前", "sound\\default\\10.mp3", "sound\\default\\10.wav"},
    {"２０分前", "sound\\default\\20.mp3", "sound\\default\\20.wav"},
    {"３０分前", "sound\\default\\30.mp3", "sound\\default\\30.wav"},
    {"４０分前", "sound\\default\\40.mp3", "sound\\default\\40.wav"},
    {"５０分前", "sound\\default\\50.mp3", "sound\\default\\50.wav"},
    {"１時間前", "sound\\default\\60.mp3", "sound\\default\\60.wav"},
    {"１．５時間前", "sound\\default\\90.mp3", "sound\\default\\90.wav"},
    {"２時間前", "sound\\default\\120.mp3", "sound\\default\\120.wav"},
    {"お知らせ前", "sound\\default\\aprev.wav", "sound\\default\\aprev.wav"},
    {"指標直前", "sound\\default\\0.wav", "sound\\default\\0.wav"},
    {"指標時刻", "sound\\default\\aalert.wav", "sound\\default\\aalert.wav"},
    {"新着ニュース", "sound\\default\\anews.wav", "sound\\default\\anews.wav"},
    {"新着お知らせ", "sound\\default\\ainfo.wav", "sound\\default\\ainfo.wav"},
    {"シグナル着信時", "sound\\default\\asignal.wav", "sound\\default\\asignal.wav"},
};

TEST(SoundSlots, EverySlotHasItsLabelDefaultFileAndWaveDefault) {
    const Settings defaults;
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        const SlotRow& row = kExpectedSlots[slot];
        EXPECT_EQ(SoundSlots()[slot].number, slot);
        EXPECT_EQ(SoundSlots()[slot].label, row.label) << slot;
        EXPECT_EQ(SlotLabel(slot), row.label) << slot;
        EXPECT_EQ(defaults.soundFile[slot], row.defaultFile) << slot;
        EXPECT_EQ(WaveDefaultSoundFile(slot), row.waveFile) << slot;
    }
}

// Ties the constants to labels rather than numbers, so moving a row without its constant fails
// here.
TEST(SoundSlots, NamedSlotsAreTheOnesTheirEventsPlay) {
    const std::pair<int, const char*> cases[] = {
        {kSlotAnnouncementChime, "お知らせ前"}, {kSlotJustBefore, "指標直前"},
        {kSlotAtRelease, "指標時刻"},           {kSlotNews, "新着ニュース"},
        {kSlotNotice, "新着お知らせ"},          {kSlotSignal, "シグナル着信時"},
    };
    for (const auto& [slot, label] : cases) {
        EXPECT_EQ(SlotLabel(slot), label) << slot;
    }
}

TEST(SoundSlots, NumbersOutsideTheTableHaveNoLabelOrFile) {
    // The first number past each end, then 31 and 32, the last bit of a 32-bit mask and the first
    // beyond it.
    for (int slot : {-1, kSoundSlotCount, 31, 32}) {
        EXPECT_EQ(SlotLabel(slot), "") << slot;
        EXPECT_EQ(WaveDefaultSoundFile(slot), "") << slot;
    }
}

TEST(SlotEnabled, DefaultsEnableAllTwentyThreeSlots) {
    const Settings settings;
    // Bits 0 to 22 set: (1 << 23) - 1 = 0x7FFFFF.
    EXPECT_EQ(settings.soundEnabled, 0x7FFFFFu);
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        EXPECT_TRUE(isSlotEnabled(settings, slot)) << slot;
    }
}

TEST(SlotEnabled, EachSlotIsItsOwnBit) {
    struct Case {
        uint32_t before;
        int slot;
        bool enable;
        uint32_t after;
    };
    // Both edge slots, a middle one, and two calls that change nothing because the bit already has
    // the wanted value. In the last case slot 9 is 0x200, so 0x123456 becomes 0x123656 and the
    // other bits stay.
    const Case cases[] = {
        {0x7FFFFF, 0, false, 0x7FFFFE},  {0x7FFFFF, 22, false, 0x3FFFFF},
        {0x7FFFFF, 17, false, 0x7DFFFF}, {0x000000, 22, true, 0x400000},
        {0x000000, 0, true, 0x000001},   {0x000001, 0, true, 0x000001},
        {0x400000, 21, false, 0x400000}, {0x123456, 9, true, 0x123656},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.soundEnabled = c.before;
        setSlotEnabled(settings, c.slot, c.enable);
        EXPECT_EQ(settings.soundEnabled, c.after) << c.slot << " " << c.enable;
        for (int slot = 0; slot < kSoundSlotCount; ++slot) {
            EXPECT_EQ(isSlotEnabled(settings, slot), ((c.after >> slot) & 1) != 0)
                << "after setting " << c.slot << ", slot " << slot;
        }
    }
}

TEST(SlotEnabled, NumbersOutsideTheTableAreNeverEnabledAndNeverChangeTheMask) {
    // A shift by a negative count or by 32 and more is undefined in C++; on x86 it commonly wraps,
    // so -32, 32 and 64 would all hit slot 0. The range check has to come before the shift.
    for (int slot : {-1, -32, kSoundSlotCount, 31, 32, 64}) {
        Settings settings;
        settings.soundEnabled = 0xFFFFFFFF;  // bits above 22 set, as a foreign file might have
        EXPECT_FALSE(isSlotEnabled(settings, slot)) << slot;
        // Clearing is tried on a full mask and setting on an empty one, since only then would a
        // stray write show.
        setSlotEnabled(settings, slot, false);
        EXPECT_EQ(settings.soundEnabled, 0xFFFFFFFFu) << slot;
        settings.soundEnabled = 0;
        setSlotEnabled(settings, slot, true);
        EXPECT_EQ(settings.soundEnabled, 0u) << slot;
    }
}

TEST(ResetSoundFilesToWave, PutsEverySlotOnItsWaveDefaultAndNothingElse) {
    Settings settings;
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        // A different path in each slot, none of them a default, so a slot that was skipped shows
        // up.
        settings.soundFile[slot] = "C:\\mine\\" + std::to_string(slot) + ".mp3";
    }
    settings.soundEnabled = 0x00F0F0;
    settings.playSoundDirect = 1;
    ResetSoundFilesToWave(settings);
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        EXPECT_EQ(settings.soundFile[slot], kExpectedSlots[slot].waveFile) << slot;
    }
    EXPECT_EQ(settings.soundEnabled, 0x00F0F0u);
    EXPECT_EQ(settings.playSoundDirect, 1);
}

TEST(ReminderLead, IsTheLongestLeadWhoseSoundIsEnabled) {
    Settings settings;
    EXPECT_EQ(ReminderLeadMinutes(settings), 120);  // every sound on: two hours
    setSlotEnabled(settings, 16, false);
    EXPECT_EQ(ReminderLeadMinutes(settings), 90);
    // Slots 15 down to 10 are 90, 60, 50, 40, 30 and 20 minutes, which leaves slot 9, 10 minutes,
    // as the longest.
    for (int step = 15; step >= 10; --step) {
        setSlotEnabled(settings, step, false);
    }
    EXPECT_EQ(ReminderLeadMinutes(settings), 10);
    for (int step = 9; step >= 0; --step) {
        setSlotEnabled(settings, step, false);
    }
    // Slots 17 to 22 are still enabled but carry no lead, so the result is the minimum of 1, not
    // 0.
    EXPECT_EQ(ReminderLeadMinutes(settings), 1);
}

}  // namespace
