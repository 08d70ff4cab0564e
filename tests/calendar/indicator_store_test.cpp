/*
 * Tests a store of release records that is ordered by time, searched by name and country or by id,
 * and written to a text file. The fixture holds one store, a temporary file and the id counter
 * that add, load and rebuild draw from. The later tests run one fill function on two stores, save
 * and load the first, rebuild the second in memory, and require equal records, order, look-ups and
 * counter. A record moved in place keeps its old key until a load or rebuild sorts it anew, and
 * many expected orders rest on that.
 */
#include "calendar/indicator_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <tuple>
#include <vector>

#include "support/temp_folder.h"

namespace {

constexpr int64_t kNow = 1765800000;  // 2025-12-15 12:00 UTC

// Two records built from the same name count as the same indicator unless a test passes another
// country. The id is left unset, so add assigns one.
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
        names.push_back(record.name.str());
    }
    return names;
}

// Gives the stored release of `name` another time in place, as an import does.
void Reschedule(IndicatorStore& store, const std::string& name, int64_t releaseTime) {
    // The look-up goes by name and country 10; the time 0 plays no part in it. With several
    // records of one name, the first in store order is the one moved.
    IndicatorRecord* stored = store.findSame(Release(name, 0));
    // A failed ASSERT_NE leaves only this helper; the calling test goes on with the failure
    // recorded.
    ASSERT_NE(stored, nullptr) << name;
    // Starting from a copy of the stored record means that the refresh changes nothing but the
    // time.
    IndicatorRecord newer = *stored;
    newer.releaseTime = releaseTime;
    store.refreshFrom(*stored, newer);
}

// std::tie holds references, so the record must outlive the tuple. A field left out of this list
// would go uncompared in ExpectSameStores.
auto Fields(const IndicatorRecord& r) {
    return std::tie(r.releaseTime, r.name, r.forecast, r.actual, r.previous, r.country,
                    r.importance, r.highlight, r.firedSteps, r.alertOn, r.silenced, r.id);
}

// Where the record stands in store order; the store's size for none.
size_t PlaceOf(const IndicatorStore& store, const IndicatorRecord* record) {
    size_t place = 0;
    for (const auto& [key, stored] : store.records()) {
        // Addresses are compared, not contents, so two records with equal fields still have
        // different places.
        if (&stored == record) {
            break;
        }
        ++place;
    }
    return place;
}

// The same records under the same keys in the same order, and look-ups that answer the record
// at the same place.
void ExpectSameStores(IndicatorStore& actual, IndicatorStore& expected) {
    // The sizes must match before the loop starts: only e is checked against an end, and a would
    // otherwise run past its own.
    ASSERT_EQ(actual.size(), expected.size());
    auto a = actual.records().begin();
    for (auto e = expected.records().begin(); e != expected.records().end(); ++a, ++e) {
        SCOPED_TRACE(e->second.name);
        EXPECT_EQ(a->first, e->first);
        EXPECT_EQ(Fields(a->second), Fields(e->second));
        // The two stores own separate records, so their pointers cannot be compared with each
        // other, but the places can. Where several records share an id or a name, this also shows
        // that both stores answer the same one.
        EXPECT_EQ(PlaceOf(actual, actual.findSame(a->second)),
                  PlaceOf(expected, expected.findSame(e->second)));
        EXPECT_EQ(PlaceOf(actual, actual.findById(a->second.id)),
                  PlaceOf(expected, expected.findById(e->second.id)));
    }
}

using Fill = std::function<void(IndicatorStore&, int32_t& nextRecordId)>;

// Each test starts with an empty store, its own folder and a counter of 0, from which the first id
// handed out is 1.
class IndicatorStoreTest : public ::testing::Test {
  protected:
    // The fixed kNow keeps the set of expired releases independent of the day the tests run. The
    // counter goes along because records read without an id get one from it.
    void Reload() { store.load(path, kNow, nextRecordId); }

    // Fills `store` and rebuilds it, and fills another store that is saved and loaded: both
    // must end the same, with the same id counter.
    void ExpectRebuildAsSaveAndLoad(const Fill& fill) {
        IndicatorStore viaFile;
        // Copied before either fill, so both runs hand out ids from the same start;
        // ExpectSameStores compares ids too.
        int32_t fileIds = nextRecordId;
        fill(viaFile, fileIds);
        viaFile.save(path);
        viaFile.load(path, kNow, fileIds);
        fill(store, nextRecordId);
        store.rebuild(kNow, nextRecordId);
        ExpectSameStores(store, viaFile);
        EXPECT_EQ(nextRecordId, fileIds);
    }

    // Must stay declared before path, whose initializer uses it: members are initialized in the
    // order of declaration.
    TempFolder folder;
    std::string path = folder.File("iaindex2.dat");
    IndicatorStore store;
    int32_t nextRecordId = 0;
};

TEST_F(IndicatorStoreTest, EqualTimesKeepTheOrderOfAdding) {
    // Added first but 60 seconds later than the others, so it has to end up last.
    store.add(Release("B", kNow + 60), nextRecordId);
    store.add(Release("A1", kNow), nextRecordId);
    store.add(Release("A2", kNow), nextRecordId);
    store.add(Release("A3", kNow), nextRecordId);
    EXPECT_EQ(NamesInStoreOrder(store), (std::vector<std::string>{"A1", "A2", "A3", "B"}));
    store.save(path);
    // A1 to A3 share one time, so their order after the reload rests on the order of the lines in
    // the file.
    Reload();
    EXPECT_EQ(NamesInStoreOrder(store), (std::vector<std::string>{"A1", "A2", "A3", "B"}));
}

TEST_F(IndicatorStoreTest, IdsAreTheFirstFreeValuesFromTheCounter) {
    IndicatorRecord taken = Release("taken", kNow);
    taken.id = 6;
    store.add(taken, nextRecordId);  // a given id is taken over as it is
    // Starts just below the id in use: the first add takes 5 and leaves 6, the second has to step
    // over 6, takes 7 and leaves 8.
    nextRecordId = 5;
    EXPECT_EQ(store.add(Release("a", kNow), nextRecordId).id, 5);
    EXPECT_EQ(nextRecordId, 6);
    EXPECT_EQ(store.add(Release("b", kNow), nextRecordId).id, 7);  // 6 is in use
    EXPECT_EQ(nextRecordId, 8);
    EXPECT_EQ(store.findById(7)->name, "b");
    EXPECT_EQ(store.findById(99), nullptr);
}

TEST_F(IndicatorStoreTest, TheCounterAtZeroNeverHandsOutTheUnassignedId) {
    // An id of 0 marks a record that has none yet, so a counter at 0 has to move on to 1 before it
    // can be used.
    EXPECT_EQ(store.add(Release("first", kNow), nextRecordId).id, 1);
    store.save(path);
    Reload();
    EXPECT_EQ(store.findById(1)->name, "first");  // the id survives a reload
}

// The counter comes from the settings file, which may hold any 32-bit value.
TEST_F(IndicatorStoreTest, IdsStayPositiveWhateverTheCounterHolds) {
    constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
    // After the largest id the counter goes round to 1 instead of overflowing. With the largest id
    // and 1 both taken, the search runs from the largest to 1 to 2, hands out 2 and leaves 3. A
    // negative counter starts again at 1.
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
            // The holders bring their own ids and are given the fixture's counter, so the counter
            // of the case is used by the tested add alone.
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
    // At kNow this one stands before the three others, so a look-up that ignored the country would
    // answer it.
    store.add(Release("CPI", kNow, 7), nextRecordId);  // another country: another indicator

    EXPECT_EQ(store.findSame(Release("CPI", 0))->releaseTime, kNow + 10);
    EXPECT_EQ(store.findSame(Release("CPI", 0))->country, 10);
    // Compares pointers: early and sameTime have equal fields, so only the address shows that both
    // look-ups stop at the same record.
    EXPECT_EQ(store.findById(42), store.findSame(Release("CPI", 0)));
    EXPECT_EQ(store.findSame(Release("CPI", 0, 7))->releaseTime, kNow);
    EXPECT_EQ(store.findSame(Release("PPI", 0)), nullptr);
}

TEST_F(IndicatorStoreTest, RefreshKeepsAlertStateDoneStepsAndId) {
    IndicatorRecord stored = Release("GDP", kNow + 3600);
    stored.alertOn = true;
    stored.firedSteps = 0x1FFFF;
    // A reference into the store, so the checks after the refresh read the stored record itself
    // and not a copy.
    IndicatorRecord& kept = store.add(stored, nextRecordId);
    IndicatorRecord newer = Release("GDP", kNow + 7200);
    newer.forecast = "2.1%";
    newer.actual = "2.3%";
    newer.previous = "1.9%";
    newer.importance = 5;
    newer.highlight = 1;
    // newer sets neither alert state nor steps nor id, so the last three checks would notice if
    // the refresh copied those over as well.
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

// The limit itself is already out: a release exactly INDICATOR_RETENTION seconds old is dropped,
// and one a second younger is kept.
TEST_F(IndicatorStoreTest, KeepsReleasesOfTheLast730DaysOnly) {
    store.add(Release("dropped", kNow - INDICATOR_RETENTION), nextRecordId);
    store.add(Release("kept", kNow - INDICATOR_RETENTION + 1), nextRecordId);
    store.save(path);
    Reload();
    EXPECT_EQ(NamesInStoreOrder(store), (std::vector<std::string>{"kept"}));
}

TEST_F(IndicatorStoreTest, FieldsRoundTripThroughTheFile) {
    // The time lies above 2147483647 but below 4294967296, so it survives 32 bits only if it is
    // read back as unsigned.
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
    // Each number is eight hex digits closed by 0x07. In order: country -1 as FFFFFFFF,
    // importance, highlight, the steps, 3 for alertOn and silenced both set, and id 77 as 4D. The
    // bytes are checked because a round trip alone would not notice a changed layout.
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
    // The first two lines are the same indicator with ids 3 and 4, so the second is dropped. Then
    // come a blank line, which gives no record, a line whose name lacks its closing 0x07, and a
    // tail without a line feed, which is ignored. Two records remain.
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
    // Saving writes the name as it stands, without encoding it again, so the second load decodes
    // once more and S&P&amp;500 becomes S&P&500.
    EXPECT_EQ(store.findById(3)->name, "S&P&500");
}

TEST_F(IndicatorStoreTest, EmptyOrUnterminatedFilesGiveAnEmptyStore) {
    // The second text is a complete record except for its line end, and without that the line is
    // not taken.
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
    // No save stands before this reload: markSteps has written the file itself.
    Reload();
    EXPECT_EQ(store.findSame(Release("B", 0))->firedSteps, 0x1FF80u);

    // Also after a release was moved in place (its key no longer is its time).
    IndicatorRecord moved = Release("C", kNow + 600);
    // C keeps its key of kNow + 601 while its time becomes kNow + 600, so markSteps has to go by
    // the time in the record; a search by key would miss it.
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
    // The first four records each fail for one reason: in the past, not later than now, alert off,
    // silenced. The second shows that the bound is exclusive, as does the call with kNow + 30
    // below, which passes over "next".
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
    // "past" is now due at kNow + 1000, long after "later" at kNow + 40, yet it is answered first
    // because its key is still kNow - 10. The candidate is thus the first in store order, not the
    // soonest.
    EXPECT_EQ(store.nextAlertCandidate(kNow)->name, "past");
}

TEST_F(IndicatorStoreTest, RebuildingInMemoryEndsAsASaveAndLoadWould) {
    // The filled store runs: expired, the twin at +100, the moved release under its old key +300,
    // "late" at +900. A rebuild drops the expired one, keeps the twin as the first "late", drops
    // the other, and puts the moved release at +2000 with its name decoded once.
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
    // Both stores are saved after their load or rebuild, so equal bytes mean equality in
    // everything the file holds, not just in the names.
    EXPECT_EQ(ReadBytes(otherPath), ReadBytes(path));
}

TEST_F(IndicatorStoreTest, RebuildingInMemoryOrdersDropsAndDecodesAsTheFileWould) {
    constexpr int64_t kOldest = kNow - INDICATOR_RETENTION;  // dropped, a second later kept
    // The file holds 32 bits of a time, so adding this amount gives a time that reads back as if
    // nothing had been added.
    constexpr int64_t k32Bits = int64_t{1} << 32;
    const struct {
        const char* what;
        Fill fill;
        std::vector<std::string> names;  // in store order after the rebuild
    } cases[] = {
        {"moved releases go among equal times by their old time, then in store order",
         [](IndicatorStore& store, int32_t& ids) {
             const std::pair<const char*, int> releases[] = {
                 {"early1", 50}, {"early2", 50}, {"same1", 100}, {"same2", 100},
                 {"late1", 200}, {"late2", 200}, {"same3", 100}};
             for (const auto& [name, at] : releases) {
                 store.add(Release(name, kNow + at), ids);
             }
             // Store order before the moves is early1, early2, same1, same2, same3, late1, late2,
             // and moving does not change it. Afterwards late2 has time 10 and same2 has 150; the
             // five left at 100 follow each other in that old order.
             Reschedule(store, "late1", kNow + 100);
             Reschedule(store, "early2", kNow + 100);
             Reschedule(store, "early1", kNow + 100);
             Reschedule(store, "late2", kNow + 10);
             Reschedule(store, "same2", kNow + 150);
         },
         {"late2", "early1", "early2", "same1", "same3", "late1", "same2"}},
        {"many releases moved to one time keep their store order",
         [](IndicatorStore& store, int32_t& ids) {
             // More than a sort that is not stable keeps in order by chance.
             for (int i = 0; i < 40; ++i) {
                 store.add(Release("r" + std::to_string(i), kNow + 100 + i % 3), ids);
             }
             for (int i = 0; i < 40; ++i) {
                 Reschedule(store, "r" + std::to_string(i), kNow + 50);
             }
         },
         [] {
             // Old store order goes by i % 3 first: r0, r3 up to r39, then r1, r4 up to r37, then
             // r2, r5 up to r38. With all times equal after the move, the rebuild must give just
             // this.
             std::vector<std::string> names;
             for (int at = 0; at < 3; ++at) {
                 for (int i = at; i < 40; i += 3) {
                     names.push_back("r" + std::to_string(i));
                 }
             }
             return names;
         }()},
        {"a release moved away and back keeps its place",
         [](IndicatorStore& store, int32_t& ids) {
             for (const char* name : {"a", "b", "c"}) {
                 store.add(Release(name, kNow + 10), ids);
             }
             // Moving in place leaves the release where it stood, so back at its old time it still
             // comes before b and c.
             Reschedule(store, "a", kNow + 500);
             Reschedule(store, "a", kNow + 10);
         },
         {"a", "b", "c"}},
        {"times keep their low 32 bits",
         [](IndicatorStore& store, int32_t& ids) {
             // -100 reads back as 4294967196 and so sorts last. "wraps to 1970" reads back as 5,
             // which is expired, and is therefore absent from the expected names. "after 2106"
             // reads as kNow and follows "now", which has the smaller old key.
             store.add(Release("before 1970", -100), ids);  // becomes 2106
             store.add(Release("now", kNow), ids);
             store.add(Release("after 2106", kNow + k32Bits), ids);  // becomes now
             store.add(Release("wraps to 1970", k32Bits + 5), ids);
             store.add(Release("moved past 2106", kNow + 20), ids);
             Reschedule(store, "moved past 2106", kNow + 10 + k32Bits);
         },
         {"now", "after 2106", "moved past 2106", "before 1970"}},
        {"expired releases are dropped, also those moved out of or into the kept days",
         [](IndicatorStore& store, int32_t& ids) {
             store.add(Release("at the limit", kOldest), ids);
             store.add(Release("a second later", kOldest + 1), ids);
             store.add(Release("moved out", kNow + 10), ids);
             store.add(Release("moved in", kOldest - 100), ids);
             // One release keeps a key within the kept days but gets an expired time, the other
             // the reverse. The expected names show that the time decides, not the key.
             Reschedule(store, "moved out", kOldest - 1);
             Reschedule(store, "moved in", kNow + 20);
         },
         {"a second later", "moved in"}},
        {"the first of an indicator in store order stays, unless it expired",
         [](IndicatorStore& store, int32_t& ids) {
             store.add(Release("twin", kNow + 100), ids);
             IndicatorRecord earlier = Release("twin", kNow + 50);
             earlier.forecast = "first in store order";
             store.add(earlier, ids);
             // Moves the record added second, since its key kNow + 50 comes first. The rebuild
             // keeps it although its new time is later than the other twin's +100; the forecast
             // tells the two apart when the stores are compared.
             Reschedule(store, "twin", kNow + 300);  // still first in store order
             // An expired record does not count as the first of its indicator, so the later ghost
             // stays.
             store.add(Release("ghost", kOldest - 10), ids);
             store.add(Release("ghost", kNow + 10), ids);
         },
         {"ghost", "twin"}},
        {"names are decoded once more, which can make duplicates",
         [](IndicatorStore& store, int32_t& ids) {
             store.add(Release("S&P", kNow + 5), ids);
             // Decoding turns this name into S&P as well, and as the later of the two it is
             // dropped.
             store.add(Release("S&amp;P", kNow + 10), ids);
             store.add(Release("N&amp;amp;X", kNow + 20), ids);
             // 0x81 is taken as the first byte of a two-byte character, so the ampersand after it
             // belongs to that character and nothing is decoded.
             store.add(Release(std::string("\x81") + "&amp;", kNow + 30), ids);  // a 2nd byte
         },
         {"S&P", "N&amp;X", std::string("\x81") + "&amp;"}},
        {"texts that the file would split read back split",
         [](IndicatorStore& store, int32_t& ids) {
             IndicatorRecord lineEnd = Release("line end", kNow + 10);
             // The line feed cuts the record in two. The first part still gives time and name; the
             // second begins with 2, which as a time lies far outside the kept days, so no record
             // comes of it.
             lineEnd.forecast = "1\n2";
             store.add(lineEnd, ids);
             // The 0x07 closes the name after "field", so "end" is read as the next field and all
             // later ones shift by one.
             store.add(Release("field\aend", kNow + 20), ids);
             Reschedule(store, "line end", kNow + 30);
         },
         {"field", "line end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the store is emptied between cases. The counter runs on, which does no harm because
        // the helper starts both runs from its current value.
        store.clear();
        ExpectRebuildAsSaveAndLoad(c.fill);
        EXPECT_EQ(NamesInStoreOrder(store), c.names);
    }
}

TEST_F(IndicatorStoreTest, AfterARebuildAnIdHeldByTwoIsFoundOnTheFirstInTheNewOrder) {
    ExpectRebuildAsSaveAndLoad([](IndicatorStore& store, int32_t& ids) {
        const std::pair<const char*, int> releases[] = {{"a", 10}, {"b", 20}, {"c", 30}};
        for (const auto& [name, at] : releases) {
            IndicatorRecord shared = Release(name, kNow + at);
            shared.id = 42;
            store.add(shared, ids);
        }
        // Before the moves, id 42 is found on a. The new times give the order c, b, a, so the id
        // index has to change its answer to c.
        Reschedule(store, "a", kNow + 40);
        Reschedule(store, "c", kNow + 5);
    });
    EXPECT_EQ(store.findById(42)->name, "c");
}

// Dropped records leave the indexes, and every record left is still found, when the indexes are
// kept rather than made anew.
TEST_F(IndicatorStoreTest, ARebuildThatDropsRecordsKeepsEveryOtherFound) {
    constexpr int kRecords = 600;
    const auto name = [](int i) { return "release " + std::to_string(i); };
    ExpectRebuildAsSaveAndLoad([&](IndicatorStore& store, int32_t& ids) {
        for (int i = 0; i < kRecords; ++i) {
            // Every third release sits exactly on the limit, so the rebuild drops 200 of the 600
            // and keeps 400.
            const bool expired = i % 3 == 0;
            store.add(Release(name(i), expired ? kNow - INDICATOR_RETENTION : kNow + i), ids);
        }
        // Puts release 1 behind the last one, at kNow + 599, so the rebuild has to reorder as well
        // as drop.
        Reschedule(store, name(1), kNow + kRecords);
    });
    for (int i = 0; i < kRecords; ++i) {
        const IndicatorRecord* found = store.findSame(Release(name(i), 0));
        const int32_t id = i + 1;  // handed out in the order of adding
        if (i % 3 == 0) {
            EXPECT_EQ(found, nullptr) << i;
            EXPECT_EQ(store.findById(id), nullptr) << i;
        } else {
            ASSERT_NE(found, nullptr) << i;
            EXPECT_EQ(found->name, name(i));
            EXPECT_EQ(store.findById(id), found) << i;
        }
    }
    EXPECT_EQ(store.records().rbegin()->second.name, name(1));
    // Adding after the rebuild checks that the indexes still take new records and lead to the
    // stored one.
    const IndicatorRecord& added = store.add(Release("added after", kNow), nextRecordId);
    EXPECT_EQ(store.findSame(added), &added);
    EXPECT_EQ(store.findById(added.id), &added);
}

// Imports month after month without a load: most releases expire by the next rebuild, so that
// the records dropped in memory come to outnumber those kept.
TEST_F(IndicatorStoreTest, RebuildsOverMonthsStayAsSavesAndLoads) {
    const auto addMonth = [](IndicatorStore& target, int32_t& ids, int month, int64_t now) {
        for (int i = 0; i < 5; ++i) {
            const int64_t day = 86400 * (i + 1);
            // The first three lie one to three days inside the limit and are gone by the next
            // rebuild 30 days on. The other two lie four and five days ahead and stay for about
            // two years.
            const int64_t at = i < 3 ? now - INDICATOR_RETENTION + day : now + day;
            target.add(Release(std::to_string(month) + "/" + std::to_string(i), at), ids);
        }
    };
    IndicatorStore viaFile;
    int32_t fileIds = 0;
    for (int month = 0; month < 30; ++month) {
        SCOPED_TRACE(month);
        const int64_t now = kNow + int64_t{month} * 30 * 86400;
        addMonth(store, nextRecordId, month, now);
        // This store is never loaded in the loop, so whatever a rebuild leaves behind in memory
        // adds up over all 30 rounds, while viaFile starts anew from the file each time.
        store.rebuild(now, nextRecordId);
        addMonth(viaFile, fileIds, month, now);
        viaFile.save(path);
        viaFile.load(path, now, fileIds);
        ExpectSameStores(store, viaFile);
    }
    // A release four days ahead expires 734 days later. After 24 months of 30 days, 720 days have
    // passed and it is still there; after 25 it is gone. That leaves 5 + 48 = 53.
    EXPECT_EQ(store.size(), 5u + 24 * 2);  // this month's five and two of each of 24 months
}

TEST_F(IndicatorStoreTest, ApplyAlertRankSetsAlertOnFromImportance) {
    for (int importance = 1; importance <= 5; ++importance) {
        IndicatorRecord record = Release("I" + std::to_string(importance), kNow);
        record.importance = importance;
        // Preset on for 2 and 4 only, so rank 3 must switch 2 off, switch 3 and 5 on, and leave 1
        // and 4 as they are.
        record.alertOn = importance % 2 == 0;
        store.add(record, nextRecordId);
    }
    store.applyAlertRank(3);
    for (const auto& [key, record] : store.records()) {
        EXPECT_EQ(record.alertOn, record.importance >= 3) << record.name;
    }
}

}  // namespace
