/*
 * Checks how typed text becomes an alert rank and what applying a changed set of general settings
 * does to an application state kept in files. The fixture saves a known state into a temporary
 * folder. Most of its tests take the current settings as a choice, alter one or two fields and
 * apply it. They then look at the result twice: in the state in memory and in a second state
 * loaded from the same folder, which shows what reached the disk.
 */
#include "app/general_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "alerts/sound_slots.h"
#include "common/os.h"
#include "model/settings_file.h"
#include "support/fake_clock.h"
#include "support/temp_folder.h"

namespace {

TEST(RankFromText, ASignedNumberOrElseZero) {
    struct Case {
        const char* text;
        int rank;
    };
    // Blanks and tabs around the number are ignored, but anything else beside it makes the whole
    // text count as 0: "12abc" gives 0, not 12. Full-width digits do not count as digits. A value
    // beyond int gives 0 instead of being clamped, so 2147483647 is kept and 2147483648 becomes 0.
    // The lowest int is written as a subtraction because 2147483648 by itself does not fit an int.
    const Case cases[] = {
        {"5", 5},
        {"15", 15},
        {"0", 0},
        {"-3", -3},
        {"+4", 4},
        {" 7 ", 7},
        {"\t10", 10},
        {"", 0},
        {"   ", 0},
        {"abc", 0},
        {"12abc", 0},
        {"1 2", 0},
        {"-", 0},
        {"+-5", 0},
        {"3.5", 0},
        {"１５", 0},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"-2147483648", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        // The quotes make blank and empty texts visible in a failure message.
        EXPECT_EQ(RankFromText(c.text), c.rank) << '"' << c.text << '"';
    }
}

class GeneralSettingsTest : public ::testing::Test {
  protected:
    // Leaves seven releases, importance 1 to 7, one hour apart, with alerts that match rank 3
    // except for importance 1. The last step saves everything, so a test that reloads without
    // applying anything would see this same state.
    GeneralSettingsTest() {
        state.LoadAll();
        state.settings.alertRank = 3;
        for (int importance = 1; importance <= 7; ++importance) {
            IndicatorRecord record;
            record.name = "指標" + std::to_string(importance);
            record.country = 7;
            record.importance = importance;
            record.releaseTime = clock.Now() + 3600 * importance;
            record.alertOn = importance >= 3;
            state.indicatorStore.add(record, state.settings.nextRecordId);
        }
        // The user switched one release on by hand below the rank.
        FindImportance(1).alertOn = true;
        // Gives the auto-trade list one entry, so that emptying it can be told from leaving it
        // alone.
        state.autoTradeList.FindOrCreate(FindImportance(5).id).words[1] = 4;
        state.SaveAll();
    }

    // The walk over the records only finds the id; the reference that callers may write through
    // comes from findById. Throwing keeps a wrong importance in a test from going unnoticed.
    IndicatorRecord& FindImportance(int importance) {
        for (const auto& [key, record] : state.indicatorStore.records()) {
            if (record.importance == importance) {
                return *state.indicatorStore.findById(record.id);
            }
        }
        throw std::logic_error("no such release");
    }

    // Keyed by importance, which works because the fixture gives each release a different one; two
    // releases of equal importance would overwrite each other here. It takes the store as a
    // parameter so that a reloaded state can be compared as well.
    static std::map<int, bool> AlertsOf(const IndicatorStore& store) {
        std::map<int, bool> alerts;
        for (const auto& [key, record] : store.records()) {
            alerts[record.importance] = record.alertOn;
        }
        return alerts;
    }
    std::map<int, bool> AlertsByImportance() const { return AlertsOf(state.indicatorStore); }

    // What the next start reads.
    AppState Reloaded() {
        AppState again{ProgramFolders(folder.Path()), clock};
        again.LoadAll();
        return again;
    }

    // Starts from the settings as they are now, so a test changes just the fields it is about and
    // the rest must come through unaltered.
    GeneralSettingsChoice Choice() const { return CurrentGeneralSettings(state.settings); }

    // Members are built in this order: the state is made from the folder's path and the clock, so
    // both must stay declared above it.
    TempFolder folder;
    FakeClock clock{1765800000};
    AppState state{ProgramFolders(folder.Path()), clock};
};

// With rank 5 the alerts of importance 3 and 4 go off, and so does the one set by hand on
// importance 1: a new rank overrides single choices. The auto-trade entry belongs to importance 5,
// whose alert stays on, so the list is emptied because the rank changed and not because its
// release lost the alert.
TEST_F(GeneralSettingsTest, RaisingTheRankFromThreeToFiveReMarksEveryReleaseAndEmptiesAutoTrade) {
    GeneralSettingsChoice choice = Choice();
    choice.alertRank = 5;
    const GeneralSettingsOutcome outcome = ApplyGeneralSettings(state, choice);
    EXPECT_TRUE(outcome.rankChanged);
    EXPECT_TRUE(outcome.settingsSaved);

    const std::map<int, bool> expected = {{1, false}, {2, false}, {3, false}, {4, false},
                                          {5, true},  {6, true},  {7, true}};
    EXPECT_EQ(AlertsByImportance(), expected);
    EXPECT_TRUE(state.autoTradeList.entries().empty());
    // Everything is on disk at once: the rank, the re-marked alerts and the empty list.
    AppState again = Reloaded();
    EXPECT_EQ(again.settings.alertRank, 5);
    EXPECT_EQ(AlertsOf(again.indicatorStore), expected);
    EXPECT_EQ(ReadBytes(ProgramFolders(folder.Path()).SettingFile("iaacm.dat")), "");
}

TEST_F(GeneralSettingsTest, AnUnchangedRankKeepsTheAlertsAndTheAutoTradeList) {
    const std::map<int, bool> before = AlertsByImportance();
    GeneralSettingsChoice choice = Choice();
    choice.autoTimeAdjust = false;
    choice.newsBalloon = false;
    const GeneralSettingsOutcome outcome = ApplyGeneralSettings(state, choice);
    EXPECT_FALSE(outcome.rankChanged);
    EXPECT_EQ(AlertsByImportance(), before);
    EXPECT_TRUE(before.at(1));  // the hand-set alert below the rank stays
    EXPECT_EQ(state.autoTradeList.entries().size(), 1u);

    AppState again = Reloaded();
    EXPECT_FALSE(again.settings.autoTimeAdjust);
    EXPECT_FALSE(again.settings.newsBalloon);
    // Not altered in the choice, so it must still be on after the reload.
    EXPECT_TRUE(again.settings.newsSound);
    EXPECT_EQ(again.autoTradeList.entries().size(), 1u);
}

TEST_F(GeneralSettingsTest, ATypedRankBeyondTheOfferedRangeIsStoredAsTyped) {
    // Each pass starts from the rank the pass before it stored (3, then 15, -1 and 0), so the rank
    // changes every time and the alerts are marked anew. Rank 15 turns all seven off, since the
    // highest importance is 7; -1 and 0 turn all of them on.
    for (const int rank : {15, -1, 0}) {
        GeneralSettingsChoice choice = Choice();
        choice.alertRank = rank;
        ApplyGeneralSettings(state, choice);
        EXPECT_EQ(Reloaded().settings.alertRank, rank);
        for (const auto& [importance, on] : AlertsByImportance()) {
            EXPECT_EQ(on, importance >= rank) << "rank " << rank << ", importance " << importance;
        }
    }
}

TEST_F(GeneralSettingsTest, SwitchingTheDirectPlayerOnResetsEverySoundFileToItsWave) {
    const std::string chosen = "C:\\sounds\\mine.mp3";
    struct Case {
        bool before;
        bool after;
        bool reset;
    };
    // Just the step from off to on resets the files. Applying the choice while the player is
    // already on, or switching it off, keeps them.
    const Case cases[] = {
        {false, true, true}, {true, true, false}, {true, false, false}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " -> " << c.after);
        // Set in the state before Choice() copies it, so that the choice differs from the state
        // only where the case changes the switch.
        state.settings.playSoundDirect = c.before ? 1 : 0;
        for (int slot = 0; slot < kSoundSlotCount; ++slot) {
            state.settings.soundFile[slot] = DefaultSoundFile(slot);
        }
        // One slot differs from its default, so a reset that should not happen shows up as a lost
        // choice, and a reset that should happen must replace this file too.
        state.settings.soundFile[4] = chosen;
        GeneralSettingsChoice choice = Choice();
        choice.playSoundDirect = c.after;

        EXPECT_EQ(ApplyGeneralSettings(state, choice).soundsReset, c.reset);
        const Settings saved = Reloaded().settings;
        EXPECT_EQ(saved.playSoundDirect, c.after ? 1 : 0);
        for (int slot = 0; slot < kSoundSlotCount; ++slot) {
            const std::string unchanged = slot == 4 ? chosen : DefaultSoundFile(slot);
            EXPECT_EQ(saved.soundFile[slot], c.reset ? WaveDefaultSoundFile(slot) : unchanged)
                << "slot " << slot;
        }
    }
}

TEST_F(GeneralSettingsTest, ASettingsFileThatCannotBeWrittenIsTold) {
    const std::string path = SettingsFile::Path(ProgramFolders(folder.Path()));
    // The file cannot be replaced while its name is taken by a folder that holds something.
    ASSERT_TRUE(os::RemoveFile(path));
    ASSERT_TRUE(os::MakeFolder(path));
    WriteBytes(path + "\\inside", "x");

    GeneralSettingsChoice choice = Choice();
    choice.newsSound = false;
    EXPECT_FALSE(ApplyGeneralSettings(state, choice).settingsSaved);
    EXPECT_FALSE(state.settings.newsSound);  // kept for the next save
}

}  // namespace
