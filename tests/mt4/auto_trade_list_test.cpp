/*
 * Checks the list of auto-trade entries, each nine 32-bit words keyed by a release id: how it is
 * read from and written to its file, how entries are created and cleared, and how they are put
 * into words. A failed load blocks saving until the list is marked as changed by the user. The
 * search for the next armed entry joins the list with a release store: the store supplies the
 * times, the list tells which ids have pair bits set.
 */
#include "mt4/auto_trade_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace {

constexpr int64_t kNow = 1765800000;

TEST(AutoTradeList, FileRoundTripKeepsTheFirstLineOfAnId) {
    TempFolder folder;
    const std::string path = folder.File("iaacm.dat");
    // Each word is eight hex digits closed by a bell character, and each entry ends with CR LF.
    // The second line stops after two words, the third repeats id 7 and the last is blank, yet
    // only two entries result.
    WriteBytes(path,
               "00000007\a02000004\a00000000\a00000000\a00000000\a00000002\a00000000\a00000001\a"
               "00000000\a\r\n"
               "00000003\aFFFFFFFF\a\r\n"
               "00000007\a00000001\a00000000\a00000000\a00000000\a00000000\a00000000\a00000000\a"
               "00000000\a\r\n"
               "\r\n");
    AutoTradeList list;
    list.Load(path);
    ASSERT_EQ(list.entries().size(), 2u);
    EXPECT_EQ(list.Find(7)->words[1], 0x02000004);
    EXPECT_EQ(list.Find(7)->words[7], 1);
    // FFFFFFFF fills all 32 bits and reads as the signed value -1.
    EXPECT_EQ(list.Find(3)->words[1], -1);  // missing words read as 0
    EXPECT_EQ(list.Find(3)->words[5], 0);

    list.Save(path);
    // Saving orders the entries by id, so 3 now precedes 7, and writes all nine words even for the
    // entry that was read short.
    EXPECT_EQ(ReadBytes(path),
              "00000003\aFFFFFFFF\a00000000\a00000000\a00000000\a00000000\a00000000\a00000000\a"
              "00000000\a\r\n"
              "00000007\a02000004\a00000000\a00000000\a00000000\a00000002\a00000000\a00000001\a"
              "00000000\a\r\n");
}

TEST(AutoTradeList, AFileThatCouldNotBeReadIsNotReplacedUntilTheUserChangesTheList) {
    TempFolder folder;
    const std::string path = folder.File("iaacm.dat");
    // A folder in the file's place cannot be read as a file, as a locked file cannot.
    std::filesystem::create_directory(path);
    AutoTradeList list;
    list.Load(path);
    EXPECT_TRUE(list.entries().empty());
    std::filesystem::remove(path);
    const std::string entries = "00000007\a00000004\a\r\n";
    WriteBytes(path, entries);  // readable again, still holding the user's entries

    // The load failed, so the empty list must not overwrite entries it never saw.
    list.Save(path);
    EXPECT_EQ(ReadBytes(path), entries);
    list.FindOrCreate(9);
    // From here on the list may replace the file. Entry 7 was never loaded, so the new content
    // starts with 9.
    list.MarkChangedByUser();
    list.Save(path);
    EXPECT_EQ(ReadBytes(path).substr(0, 9), "00000009\a");

    AutoTradeList missing;
    missing.Load(folder.File("none.dat"));
    missing.Save(folder.File("none.dat"));  // a missing file is no loss: the list writes it
    EXPECT_EQ(ReadBytes(folder.File("none.dat")), "");
    EXPECT_TRUE(std::filesystem::exists(folder.File("none.dat")));
}

TEST(AutoTradeList, FindOrCreateMakesAnEmptyEntryForTheId) {
    AutoTradeList list;
    EXPECT_EQ(list.Find(5), nullptr);
    AutoTradeEntry& entry = list.FindOrCreate(5);
    EXPECT_EQ(entry.words, (std::array<int32_t, 9>{5, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Written through the returned reference, so the next lookup must find the same entry and not
    // a fresh one.
    entry.words[1] = 4;
    EXPECT_EQ(list.FindOrCreate(5).words[1], 4);
}

TEST(AutoTradeList, ClearingTheSetsResetsPairsAndDirectionButKeepsTheLink) {
    AutoTradeEntry entry;
    // Words 1 to 6 are cleared. The id in word 0 and the values in words 7 and 8 survive.
    entry.words = {9, 0x02000004, 1, 7, 7, 2, 5, 1, 3};
    entry.ClearAllSets();
    EXPECT_EQ(entry.words, (std::array<int32_t, 9>{9, 0, 0, 0, 0, 0, 0, 1, 3}));
    EXPECT_EQ(DirectionText(entry), "売買");

    AutoTradeEntry single;
    single.words = {1, 0x6, 0x1, 0, 0, 0, 0, 0, 0};
    single.ClearSetBit(0, 1);
    // Bit numbers run on across the two words of a set: bit 1 turns 0x6 into 0x4 in words[1], and
    // bit 32 is the lowest bit of words[2].
    single.ClearSetBit(0, 32);
    EXPECT_EQ(single.words[1], 0x4);
    EXPECT_EQ(single.words[2], 0);
}

class NextArmedEntry : public ::testing::Test {
  protected:
    void AddRelease(int32_t id, int64_t releaseTime, bool armed) {
        IndicatorRecord record;
        record.name = "指標" + std::to_string(id);
        record.releaseTime = releaseTime;
        record.id = id;
        int32_t counter = 100;
        store.add(record, counter);
        // An unarmed release still gets an entry, just with no pair bit set, which differs from
        // having no entry at all.
        list.FindOrCreate(id).words[1] = armed ? 0x4 : 0;
    }

    IndicatorStore store;
    AutoTradeList list;
};

TEST(NextArmedEntryWindow, RunsFromNowToSevenDaysLaterBothIncluded) {
    struct Case {
        int64_t offset;
        bool found;
    };
    const Case cases[] = {
        {-1, false}, {0, true}, {kAutoTradeLookAhead, true}, {kAutoTradeLookAhead + 1, false}};
    for (const Case& c : cases) {
        // A fresh store and list for each case, so a release from an earlier offset cannot be
        // found in its place.
        IndicatorStore oneRelease;
        AutoTradeList entries;
        IndicatorRecord record;
        record.name = "指標";
        record.releaseTime = kNow + c.offset;
        record.id = 1;
        int32_t counter = 1;
        oneRelease.add(record, counter);
        entries.FindOrCreate(1).words[1] = 1;
        EXPECT_EQ(entries.NextArmedEntry(oneRelease, kNow) != nullptr, c.found) << c.offset;
    }
}

TEST_F(NextArmedEntry, SkipsUnarmedAndMissingEntries) {
    AddRelease(1, kNow + 60, false);
    IndicatorRecord withoutEntry;
    withoutEntry.name = "エントリー無し";
    withoutEntry.releaseTime = kNow + 120;
    int32_t counter = 50;
    store.add(withoutEntry, counter);
    AddRelease(2, kNow + 180, true);
    AddRelease(3, kNow + 240, true);
    ASSERT_NE(list.NextArmedEntry(store, kNow), nullptr);
    EXPECT_EQ(list.NextArmedEntry(store, kNow)->indicatorId(), 2);
    // By now the release at +180 has passed, so the search moves on to the one at +240.
    EXPECT_EQ(list.NextArmedEntry(store, kNow + 200)->indicatorId(), 3);
}

TEST_F(NextArmedEntry, ComparesTheLow32BitsAsSignedNumbers) {
    // Past 2038 the low 32 bits are negative: the window still works in that number range.
    const int64_t after2038 = 2200000000;
    AddRelease(1, after2038 + 60, true);
    ASSERT_NE(list.NextArmedEntry(store, after2038), nullptr);
    EXPECT_EQ(list.NextArmedEntry(store, kNow), nullptr);
}

TEST(AutoTradeTexts, NameThePairsAndTheDirection) {
    AutoTradeEntry entry;
    EXPECT_EQ(CurrencyText(entry), "設定無し");
    entry.words[1] = (1 << 2) | (1 << 25);
    EXPECT_EQ(CurrencyText(entry), "AUDJPY,USDJPY");
    entry.words[1] = static_cast<int32_t>(0xC0000001u);  // bits 30 and 31 name no pair
    EXPECT_EQ(CurrencyText(entry), "AUDCAD");
    entry.words[1] = 1 << 29;
    EXPECT_EQ(CurrencyText(entry), "XAGUSD");

    // Values other than 0, 1 and 2 give an empty text, not the one for both sides.
    const std::pair<int32_t, const char*> directions[] = {
        {0, "売買"}, {1, "売"}, {2, "買"}, {3, ""}, {-1, ""}};
    for (const auto& [word, text] : directions) {
        entry.words[5] = word;
        EXPECT_EQ(DirectionText(entry), text) << word;
    }
}

}  // namespace
