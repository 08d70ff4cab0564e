/*
 * Checks how importText reads a feed body into an IndicatorStore: header removal, line parsing,
 * matching against known releases and the rebuild that ends a successful import. A line whose date
 * cannot be read stops the import with one error and no rebuild, but the records made before it
 * stay in memory. The rebuild sorts moved releases into place, drops expired ones and must give
 * the same result as saving the store and loading it again. The fixture keeps one store and one id
 * counter, so successive imports within a test build on each other.
 */
#include "calendar/indicator_feed.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/os.h"
#include "support/recording_messages.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kNow = 1765800000;  // 2025-12-15 21:00 JST

int64_t Tokyo(int year, int month, int day, int hour, int minute) {
    // The result is dereferenced without a check, so the date and time given must be convertible.
    return *os::LocalToUtc(LocalDateTime{year, month, day, hour, minute});
}

// One feed line: date, time, country, title, red, actual, forecast, previous, stars.
std::string Line(const std::string& date, const std::string& time, const std::string& name,
                 int stars = 3, int country = 10) {
    // The four # signs in a row enclose an empty actual value. Forecast is 1.0 and previous 0.9 in
    // every line made here.
    return date + "##" + time + "##" + std::to_string(country) + "##" + name + "##0####1.0##0.9##" +
           std::to_string(stars) + "\r\n";
}

class IndicatorFeedTest : public ::testing::Test {
  protected:
    bool Import(const std::string& body, int32_t alertRank = 0) {
        return importText(body, {store, alertRank, nextRecordId, kNow, messages});
    }

    const IndicatorRecord* Find(const std::string& name, int country = 10) {
        // Only name and country are filled in, so a release is found whatever its time, also after
        // it has moved. The tests look a record up afresh after each import and do not keep the
        // pointer across the rebuild.
        IndicatorRecord probe;
        probe.name = name;
        probe.country = country;
        return store.findSame(probe);
    }

    TempFolder folder;
    std::string path = folder.File("iaindex2.dat");
    IndicatorStore store;
    int32_t nextRecordId = 0;
    RecordingMessages messages;
};

TEST_F(IndicatorFeedTest, FeedUrlIsTheBaseUrlAndTheResource) {
    EXPECT_EQ(feedUrl("http://127.0.0.1:8787/sv_ticklark/websys/"),
              "http://127.0.0.1:8787/sv_ticklark/websys/iadat2.dat");
}

TEST_F(IndicatorFeedTest, ReadsEveryFieldOfALine) {
    ASSERT_TRUE(Import(
        "2025/12/"
        "19##22:30##10##米・雇用統計&amp;失業率##1##+25.6万人##+20.0万人##+11.9万人##5\r\n"));
    const IndicatorRecord* record = Find("米・雇用統計&失業率");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->releaseTime, Tokyo(2025, 12, 19, 22, 30));
    EXPECT_EQ(record->highlight, 1);
    EXPECT_EQ(record->actual, "+25.6万人");
    EXPECT_EQ(record->forecast, "+20.0万人");
    EXPECT_EQ(record->previous, "+11.9万人");
    EXPECT_EQ(record->importance, 5);  // the trailing CR does not disturb the number
    // The counter starts at 0 in the fixture and the first record gets 1, so it holds the last id
    // given out.
    EXPECT_EQ(record->id, 1);
    EXPECT_TRUE(messages.errors.empty());
}

TEST_F(IndicatorFeedTest, HeaderBlockIsCutAndABodyWithoutLineFeedIsOneLine) {
    ASSERT_TRUE(Import("HTTP/1.1 200 OK\r\nX: y\r\n\r\n" + Line("2025/12/20", "9:00", "日銀短観")));
    EXPECT_EQ(store.size(), 1u);

    std::string bare = Line("2025/12/21", "10:00", "小売売上高");
    bare.resize(bare.size() - 2);  // no line end at all
    ASSERT_TRUE(Import(bare));
    EXPECT_NE(Find("小売売上高"), nullptr);
}

TEST_F(IndicatorFeedTest, ASecondEmptyLineEndsTheImportWithAnError) {
    // The first empty line ends the header block, whatever the text before it is. The second one
    // is then read as a feed line, and its missing date stops the import.
    const std::string body = "header\r\n\r\n" + Line("2025/12/20", "9:00", "鉱工業生産") + "\r\n" +
                             Line("2025/12/20", "9:30", "消費者物価指数");
    EXPECT_FALSE(Import(body));
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_EQ(messages.errors[0], kIndicatorFeedDateError);
    // The first line stays in memory; the rest was not read.
    EXPECT_NE(Find("鉱工業生産"), nullptr);
    EXPECT_EQ(Find("消費者物価指数"), nullptr);
}

TEST_F(IndicatorFeedTest, UnreadableOrOutOfRangeDatesEndTheImport) {
    // Each pair but the last breaks one thing: a separator, the year, the month, the day, the hour
    // or the minute. The last has no date or time at all.
    const char* const bad[][2] = {{"2025-12-20", "9:00"}, {"2025/12/20", "9.00"},
                                  {"1899/12/20", "9:00"}, {"2025/13/20", "9:00"},
                                  {"2025/12/32", "9:00"}, {"2025/12/20", "24:00"},
                                  {"2025/12/20", "9:60"}, {"", ""}};
    for (const auto& dateTime : bad) {
        // The recorder collects messages across the loop, so it is emptied to let the count of 1
        // below speak for this pair alone.
        messages.errors.clear();
        EXPECT_FALSE(Import(Line(dateTime[0], dateTime[1], "テスト指標")))
            << dateTime[0] << " " << dateTime[1];
        EXPECT_EQ(messages.errors.size(), 1u);
    }
}

TEST_F(IndicatorFeedTest, ADayPastTheMonthsEndRollsOver) {
    // A day up to 31 is accepted in any month, so November 31 becomes December 1. The blank before
    // the hour is accepted too.
    ASSERT_TRUE(Import(Line("2025/11/31", " 8:50", "貿易収支")));
    EXPECT_EQ(Find("貿易収支")->releaseTime, Tokyo(2025, 12, 1, 8, 50));
}

TEST_F(IndicatorFeedTest, TheSameReleaseTwiceIsAddedThenRefreshed) {
    // Both lines have the same name and country, so the second updates the record made by the
    // first: the empty actual value becomes 1.2% and 3 stars become 4.
    std::string body = Line("2025/12/20", "9:00", "GDP速報", 3);
    body += "2025/12/20##9:00##10##GDP速報##0##1.2%##1.0%##0.9%##4\r\n";
    ASSERT_TRUE(Import(body));
    EXPECT_EQ(store.size(), 1u);
    EXPECT_EQ(Find("GDP速報")->actual, "1.2%");
    EXPECT_EQ(Find("GDP速報")->importance, 4);
}

TEST_F(IndicatorFeedTest, AMovedReleaseKeepsItsIdAlertAndDoneSteps) {
    // The second release gives the move something to pass: the first goes from the 20th to the
    // 23rd, beyond the one on the 22nd, and so must end up last.
    ASSERT_TRUE(Import(Line("2025/12/20", "9:00", "住宅着工件数") +
                       Line("2025/12/22", "9:00", "後続指標")));
    IndicatorRecord* record = store.findSame(*Find("住宅着工件数"));
    record->alertOn = true;
    record->firedSteps = 0x1FC00;
    const int32_t id = record->id;

    ASSERT_TRUE(Import(Line("2025/12/23", "21:30", "住宅着工件数", 1)));
    const IndicatorRecord* moved = Find("住宅着工件数");
    EXPECT_EQ(moved->id, id);
    EXPECT_TRUE(moved->alertOn);
    EXPECT_EQ(moved->firedSteps, 0x1FC00u);
    EXPECT_EQ(moved->releaseTime, Tokyo(2025, 12, 23, 21, 30));
    // After the rebuild the moved release is in its new place.
    EXPECT_EQ(store.records().rbegin()->second.name, "住宅着工件数");
}

TEST_F(IndicatorFeedTest, ARenamedReleaseIsANewRecordBesideTheOldOne) {
    ASSERT_TRUE(Import(Line("2025/12/20", "9:00", "旧名称の指標")));
    // Time and country are unchanged, but releases are matched by name, so the new title cannot be
    // tied to the old record.
    ASSERT_TRUE(Import(Line("2025/12/20", "9:00", "新名称の指標")));
    EXPECT_EQ(store.size(), 2u);
}

TEST_F(IndicatorFeedTest, AlertRankSwitchesTheAlertOnForNewRecordsOnly) {
    struct Case {
        int stars;
        int alertRank;
        bool alertOn;
    };
    // The alert is switched on when the stars reach the rank: 2 stars against rank 3 stay off, and
    // 2 against 2 are on. A fresh store for each case makes the record new every time.
    const Case cases[] = {{2, 3, false}, {2, 2, true}, {5, 0, true}, {0, 1, false}};
    for (const Case& c : cases) {
        IndicatorStore fresh;
        int32_t ids = 0;
        ASSERT_TRUE(importText(Line("2025/12/20", "9:00", "新規指標", c.stars),
                               {fresh, c.alertRank, ids, kNow, messages}));
        EXPECT_EQ(fresh.records().begin()->second.alertOn, c.alertOn)
            << c.stars << " " << c.alertRank;
    }
    ASSERT_TRUE(Import(Line("2025/12/20", "9:00", "既存指標", 1), 3));
    EXPECT_FALSE(Find("既存指標")->alertOn);
    ASSERT_TRUE(Import(Line("2025/12/20", "9:00", "既存指標", 5), 3));
    EXPECT_FALSE(Find("既存指標")->alertOn);  // a known release keeps its choice
}

TEST_F(IndicatorFeedTest, NewTitlesNeedFourBytes) {
    // A title that is too short is skipped without failing the import, so the line after it is
    // still read.
    ASSERT_TRUE(Import(Line("2025/12/20", "9:00", "指A") + Line("2025/12/20", "9:00", "指標")));
    EXPECT_EQ(Find("指A"), nullptr);   // one double-byte character and a letter: 3 bytes
    EXPECT_NE(Find("指標"), nullptr);  // two double-byte characters: 4 bytes
}

TEST_F(IndicatorFeedTest, AnEmptyBodyStillSavesAndRebuilds) {
    IndicatorRecord old;
    old.name = "期限切れ指標";
    // An age of exactly INDICATOR_RETENTION already counts as expired.
    old.releaseTime = kNow - INDICATOR_RETENTION;
    store.add(old, nextRecordId);
    ASSERT_TRUE(Import(""));
    EXPECT_EQ(store.size(), 0u);  // the rebuild dropped the expired release
}

// The store file ends each field with 0x07 and each record with CR LF: such bytes in a feed's
// text (a line ends at LF, so a CR can be inside) would shift the fields after them when the
// import rebuilds the store from the file's format.
TEST_F(IndicatorFeedTest, FieldAndLineEndsInTheFeedsTextReachNoStoredField) {
    // Each 0x07 or CR inside a text becomes one space. Left in, the five 0x07 after NAME would end
    // the name and four empty fields, and the rebuild would read 3 as the importance and 5 as the
    // highlight in place of 2 and 0.
    ASSERT_TRUE(
        Import("2025/12/20##9:00##10##NAME\a\a\a\a\a00000003\a00000005##0##1\a0##2\r0##"
               "3\r\a0##2\r\n"));
    const IndicatorRecord* record = Find("NAME     00000003 00000005");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->importance, 2);
    EXPECT_EQ(record->highlight, 0);
    EXPECT_EQ(record->id, 1);
    EXPECT_EQ(record->actual, "1 0");
    EXPECT_EQ(record->forecast, "2 0");
    EXPECT_EQ(record->previous, "3  0");
    EXPECT_EQ(store.size(), 1u);
}

// A line that cannot be read ends an import before its rebuild: what the lines alone made,
// saved and loaded, is what the rebuild must give.
TEST_F(IndicatorFeedTest, TheRebuildEndsAsTheImportedRecordsSavedAndLoaded) {
    ASSERT_TRUE(Import(Line("2025/12/20", "9:00", "先行指標") +
                       Line("2025/12/21", "9:00", "同時刻の指標") +
                       Line("2025/12/22", "9:00", "後続指標")));
    // Two known releases move to the time of a third and a new one joins them. The four come out
    // in the order of the places they held before the rebuild, not in the order of the feed: the
    // one from the 20th is first and the one from the 22nd last.
    const std::string body =
        Line("2025/12/21", "9:00", "後続指標") + Line("2025/12/21", "9:00", "先行指標") +
        Line("2025/12/21", "9:00", "新規指標") +
        Line("1969/12/31", "9:00", "百年後の指標") +  // the low 32 bits: 2106
        Line("2000/01/01", "9:00", "期限切れ指標") + Line("2025/12/23", "9:00", "S&Q指数") +
        Line("2025/12/24", "9:00", "S&amp;amp;Q指数");  // the rebuild's pass: "S&Q指数" again
    // The copy and its own id counter let both ways start from the same state.
    IndicatorStore viaFile(store);
    int32_t fileIds = nextRecordId;
    // The day 32 in the added last line stops this import after all the other lines have taken
    // effect but before the rebuild, so that save and load can take the rebuild's place.
    ASSERT_FALSE(importText(body + Line("2025/12/32", "9:00", "読めない行"),
                            {viaFile, 0, fileIds, kNow, messages}));
    viaFile.save(path);
    viaFile.load(path, kNow, fileIds);

    ASSERT_TRUE(Import(body));
    std::vector<std::string> names;
    for (const auto& [key, record] : store.records()) {
        names.push_back(record.name.str());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"先行指標", "同時刻の指標", "新規指標", "後続指標",
                                               "S&Q指数", "百年後の指標"}));
    EXPECT_EQ(nextRecordId, fileIds);
    const std::string rebuiltPath = folder.File("rebuilt.dat");
    store.save(rebuiltPath);
    // Saved again because the file still holds the state from before the load. Comparing the
    // files' bytes then covers every stored field at once.
    viaFile.save(path);
    EXPECT_EQ(ReadBytes(rebuiltPath), ReadBytes(path));
}

TEST_F(IndicatorFeedTest, TwoPassesDecodeADoublyEncodedAmpersand) {
    // The first pass turns &amp;amp; into &amp; and the second turns that into a plain ampersand.
    ASSERT_TRUE(Import(Line("2025/12/20", "9:00", "S&amp;amp;P指数")));
    EXPECT_NE(Find("S&P指数"), nullptr);  // one pass on import, one on the rebuild
}

}  // namespace
