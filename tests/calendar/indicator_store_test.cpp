#include "calendar/indicator_store.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "support/temp_folder.h"

namespace {

constexpr int64_t kNow = 1765800000;  // 2025-12-15 12:00 UTC

IndicatorRecord Release(const std::string& name, int64_t releaseTime, int32_t country = 10) {
    IndicatorRecord record;
    record.name = name;
    record.releaseTime = releaseTime;
    record.country = country;
    return record;
}

std::vector<std::string> NamesInStoreOrder(const IndicatorStore& store) {
    std::vector<std::string> names;
    for (const auto& [key, record] : store.records()) {
        names.push_back(record.name);
    }
    return names;
}

class IndicatorStoreTest : public ::testing::Test {
  protected:
    void Reload() { store.load(path, kNow, nextRecordId); }

    TempFolder folder;
    std::string path = folder.File("iaindex2.dat");
    IndicatorStore store;
    int32_t nextRecordId = 0;
};

TEST_F(IndicatorStoreTest, EqualTimesKeepTheOrderOfAdding) {
    store.add(Release("B", kNow + 60), nextRecordId);
    store.add(Release("A1", kNow), nextRecordId);
    store.add(Release("A2", kNow), nextRecordId);
    store.add(Release("A3", kNow), nextRecordId);
    EXPECT_EQ(NamesInStoreOrder(store), (std::vector<std::string>{"A1", "A2", "A3", "B"}));
    store.save(path);
    Reload();
    EXPECT_EQ(NamesInStoreOrder(store), (std::vector<std::string>{"A1", "A2", "A3", "B"}));
}

TEST_F(IndicatorStoreTest, IdsAreTheFirstFreeValuesFromTheCounter) {
    IndicatorRecord taken = Release("taken", kNow);
    taken.id = 6;
    store.add(taken, nextRecordId);  // a given id is taken over as it is
    nextRecordId = 5;
    EXPECT_EQ(store.add(Release("a", kNow), nextRecordId).id, 5);
    EXPECT_EQ(nextRecordId, 6);
    EXPECT_EQ(store.add(Release("b", kNow), nextRecordId).id, 7);  // 6 is in use
    EXPECT_EQ(nextRecordId, 8);
    EXPECT_EQ(store.findById(7)->name, "b");
    EXPECT_EQ(store.findById(99), nullptr);
}

TEST_F(IndicatorStoreTest, TheCounterAtZeroNeverHandsOutTheUnassignedId) {
    EXPECT_EQ(store.add(Release("first", kNow), nextRecordId).id, 1);
    store.save(path);
    Reload();
    EXPECT_EQ(store.findById(1)->name, "first");  // the id survives a reload
}

// The counter comes from the settings file, which may hold any 32-bit value.
TEST_F(IndicatorStoreTest, IdsStayPositiveWhateverTheCounterHolds) {
    constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
    const struct {
        const char* what;
        int32_t counter;
        std::vector<int32_t> taken;
        int32_t id;
        int32_t next;
    } cases[] = {
        {"the largest id", kLargest, {}, kLargest, 1},
        {"past the largest id, 1 in use", kLargest, {kLargest, 1}, 2, 3},
        {"negative", -5, {}, 1, 2},
        {"the smallest value", std::numeric_limits<int32_t>::min(), {}, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IndicatorStore fresh;
        for (const int32_t id : c.taken) {
            IndicatorRecord holder = Release("holder", kNow);
            holder.id = id;
            fresh.add(holder, nextRecordId);
        }
        int32_t counter = c.counter;
        EXPECT_EQ(fresh.add(Release("new", kNow), counter).id, c.id);
        EXPECT_EQ(counter, c.next);
    }
}

TEST_F(IndicatorStoreTest, FindSameAndFindByIdAnswerTheFirstInStoreOrder) {
    IndicatorRecord late = Release("CPI", kNow + 100);
    late.id = 42;
    IndicatorRecord early = Release("CPI", kNow + 10);
    early.id = 42;
    IndicatorRecord sameTime = Release("CPI", kNow + 10);
    sameTime.id = 42;
    store.add(late, nextRecordId);
    store.add(early, nextRecordId);
    store.add(sameTime, nextRecordId);
    store.add(Release("CPI", kNow, 7), nextRecordId);  // another country: another indicator

    EXPECT_EQ(store.findSame(Release("CPI", 0))->releaseTime, kNow + 10);
    EXPECT_EQ(store.findSame(Release("CPI", 0))->country, 10);
    EXPECT_EQ(store.findById(42), store.findSame(Release("CPI", 0)));
    EXPECT_EQ(store.findSame(Release("CPI", 0, 7))->releaseTime, kNow);
    EXPECT_EQ(store.findSame(Release("PPI", 0)), nullptr);
}

TEST_F(IndicatorStoreTest, RefreshKeepsAlertStateDoneStepsAndId) {
    IndicatorRecord stored = Release("GDP", kNow + 3600);
    stored.alertOn = true;
    stored.firedSteps = 0x1FFFF;
    IndicatorRecord& kept = store.add(stored, nextRecordId);
    IndicatorRecord newer = Release("GDP", kNow + 7200);
    newer.forecast = "2.1%";
    newer.actual = "2.3%";
    newer.previous = "1.9%";
    newer.importance = 5;
    newer.highlight = 1;
    store.refreshFrom(kept, newer);
    EXPECT_EQ(kept.releaseTime, kNow + 7200);
    EXPECT_EQ(kept.forecast, "2.1%");
    EXPECT_EQ(kept.actual, "2.3%");
    EXPECT_EQ(kept.previous, "1.9%");
    EXPECT_EQ(kept.importance, 5);
    EXPECT_EQ(kept.highlight, 1);
    EXPECT_TRUE(kept.alertOn);
    EXPECT_EQ(kept.firedSteps, 0x1FFFFu);
    EXPECT_EQ(kept.id, 1);
}

TEST_F(IndicatorStoreTest, KeepsReleasesOfTheLast730DaysOnly) {
    store.add(Release("dropped", kNow - INDICATOR_RETENTION), nextRecordId);
    store.add(Release("kept", kNow - INDICATOR_RETENTION + 1), nextRecordId);
    store.save(path);
    Reload();
    EXPECT_EQ(NamesInStoreOrder(store), (std::vector<std::string>{"kept"}));
}

TEST_F(IndicatorStoreTest, FieldsRoundTripThroughTheFile) {
    IndicatorRecord record = Release("雇用統計 & 失業率", 4102444800);  // 2100-01-01, past 2038
    record.country = -1;
    record.forecast = "+20.0万人";
    record.actual = "";
    record.previous = "-1.5";
    record.importance = 5;
    record.highlight = 1;
    record.firedSteps = 0xC1FFFF;
    record.alertOn = true;
    record.silenced = true;
    record.id = 77;
    store.add(record, nextRecordId);
    store.save(path);
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes.substr(0, 9), "F4865700\a");  // the low 32 bits of the time
    EXPECT_NE(bytes.find("\aFFFFFFFF\a00000005\a00000001\a00C1FFFF\a00000003\a0000004D\a\r\n"),
              std::string::npos);

    Reload();
    const IndicatorRecord* loaded = store.findById(77);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->releaseTime, 4102444800);
    EXPECT_EQ(loaded->name, record.name);
    EXPECT_EQ(loaded->forecast, record.forecast);
    EXPECT_EQ(loaded->previous, record.previous);
    EXPECT_EQ(loaded->country, -1);
    EXPECT_EQ(loaded->importance, 5);
    EXPECT_EQ(loaded->highlight, 1);
    EXPECT_EQ(loaded->firedSteps, 0xC1FFFFu);
    EXPECT_TRUE(loaded->alertOn);
    EXPECT_TRUE(loaded->silenced);
}

TEST_F(IndicatorStoreTest, LoadingDropsLaterDuplicatesAndDecodesAmpersandsOnce) {
    const std::string future = "69400000\a";  // 2025-12-15 12:33 UTC
    WriteBytes(path, future + "S&amp;P&amp;amp;500\a\a\a\a0000000A\a\a\a\a\a00000003\a\r\n" +
                         future + "S&amp;P&amp;amp;500\a\a\a\a0000000A\a\a\a\a\a00000004\a\r\n" +
                         "\r\n" + future + "short line\r\n" + "no line feed at the end");
    Reload();
    ASSERT_EQ(store.size(), 2u);
    EXPECT_EQ(store.findById(3)->name, "S&P&amp;500");  // one pass per load
    EXPECT_EQ(store.findById(4), nullptr);
    // A field without its 0x07 reads as empty, missing numbers as 0.
    const IndicatorRecord* partial = store.findSame(Release("", 0, 0));
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->id, 1);  // the lowest free id

    store.save(path);
    Reload();
    EXPECT_EQ(store.findById(3)->name, "S&P&500");
}

TEST_F(IndicatorStoreTest, AmpersandSearchSkipsTheSecondByteOfADoubleByteCharacter) {
    // A lead byte takes the next byte with it, even when that byte is an '&'.
    const std::string name = std::string("\x81\x26") + "amp;x&amp;y";
    WriteBytes(path, "69400000\a" + name + "\a\a\a\a0000000A\a\a\a\a\a00000001\a\r\n");
    Reload();
    EXPECT_EQ(store.findById(1)->name, std::string("\x81\x26") + "amp;x&y");
}

TEST_F(IndicatorStoreTest, EmptyOrUnterminatedFilesGiveAnEmptyStore) {
    for (const char* content : {"", "69400000\aname\a\a\a\a0000000A\a\a\a\a\a00000001\a"}) {
        WriteBytes(path, content);
        Reload();
        EXPECT_EQ(store.size(), 0u) << content;
    }
}

TEST_F(IndicatorStoreTest, MarkStepsMarksEveryRecordOfTheSameSecondAndSaves) {
    store.add(Release("A", kNow + 600), nextRecordId);
    store.add(Release("B", kNow + 600), nextRecordId);
    store.add(Release("C", kNow + 601), nextRecordId);
    store.markSteps(kNow + 600, 0x1FF80, path);
    EXPECT_EQ(store.findSame(Release("A", 0))->firedSteps, 0x1FF80u);
    EXPECT_EQ(store.findSame(Release("B", 0))->firedSteps, 0x1FF80u);
    EXPECT_EQ(store.findSame(Release("C", 0))->firedSteps, 0u);
    Reload();
    EXPECT_EQ(store.findSame(Release("B", 0))->firedSteps, 0x1FF80u);

    // Also after a release was moved in place (its key no longer is its time).
    IndicatorRecord moved = Release("C", kNow + 600);
    store.refreshFrom(*store.findSame(moved), moved);
    store.markSteps(kNow + 600, 0x400000, path);
    EXPECT_EQ(store.findSame(moved)->firedSteps, 0x400000u);
}

TEST_F(IndicatorStoreTest, NextAlertCandidateIsTheFirstFutureEnabledRecordInStoreOrder) {
    auto addRelease = [&](const std::string& name, int64_t at, bool alertOn, bool silenced) {
        IndicatorRecord record = Release(name, at);
        record.alertOn = alertOn;
        record.silenced = silenced;
        store.add(record, nextRecordId);
    };
    addRelease("past", kNow - 10, true, false);
    addRelease("now", kNow, true, false);
    addRelease("off", kNow + 10, false, false);
    addRelease("silenced", kNow + 20, true, true);
    addRelease("next", kNow + 30, true, false);
    addRelease("later", kNow + 40, true, false);
    EXPECT_EQ(store.nextAlertCandidate(kNow)->name, "next");
    EXPECT_EQ(store.nextAlertCandidate(kNow + 30)->name, "later");
    EXPECT_EQ(store.nextAlertCandidate(kNow + 40), nullptr);

    // A release moved into the past in place stays where it was but is no longer a candidate;
    // one moved later keeps its earlier place in the store order.
    store.refreshFrom(*store.findSame(Release("next", 0)), Release("next", kNow - 100));
    EXPECT_EQ(store.nextAlertCandidate(kNow)->name, "later");
    store.refreshFrom(*store.findSame(Release("past", 0)), Release("past", kNow + 1000));
    EXPECT_EQ(store.nextAlertCandidate(kNow)->name, "past");
}

TEST_F(IndicatorStoreTest, RebuildingInMemoryEndsAsASaveAndLoadWould) {
    auto fill = [](IndicatorStore& store, int32_t& ids) {
        store.add(Release("S&amp;amp;P", kNow + 300), ids);
        store.add(Release("late", kNow + 900), ids);
        store.add(Release("expired", kNow - INDICATOR_RETENTION - 5), ids);
        IndicatorRecord twin = Release("late", kNow + 100);
        twin.id = 50;
        store.add(twin, ids);  // the same indicator again, earlier in time
        IndicatorRecord* moved = store.findSame(Release("S&amp;amp;P", 0));
        store.refreshFrom(*moved, Release("S&amp;amp;P", kNow + 2000));  // moved in place
    };
    IndicatorStore viaDisk;
    int32_t diskIds = 1;
    fill(viaDisk, diskIds);
    viaDisk.save(path);
    viaDisk.load(path, kNow, diskIds);

    int32_t memoryIds = 1;
    fill(store, memoryIds);
    store.rebuild(kNow, memoryIds);

    EXPECT_EQ(NamesInStoreOrder(store), NamesInStoreOrder(viaDisk));
    EXPECT_EQ(NamesInStoreOrder(store), (std::vector<std::string>{"late", "S&amp;P"}));
    EXPECT_EQ(memoryIds, diskIds);
    const std::string otherPath = folder.File("other.dat");
    store.save(otherPath);
    viaDisk.save(path);
    EXPECT_EQ(ReadBytes(otherPath), ReadBytes(path));
}

TEST_F(IndicatorStoreTest, ApplyAlertRankSetsAlertOnFromImportance) {
    for (int importance = 1; importance <= 5; ++importance) {
        IndicatorRecord record = Release("I" + std::to_string(importance), kNow);
        record.importance = importance;
        record.alertOn = importance % 2 == 0;
        store.add(record, nextRecordId);
    }
    store.applyAlertRank(3);
    for (const auto& [key, record] : store.records()) {
        EXPECT_EQ(record.alertOn, record.importance >= 3) << record.name;
    }
}

}  // namespace
