// A kill in the middle of a save leaves each file of the user's either as it was or as the save
// meant it, never torn, and the program starts from it. The kill is the write fault hook ending
// the process after a chosen number of bytes: 100 kills at random points, 20 in each file's save.
// (The Windows build kills the real program instead: see tests/e2e/kill_safety_e2e_test.cpp.)
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "app/app_state.h"
#include "common/os.h"
#include "news/news_test_support.h"
#include "support/fake_clock.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kNow = 1765800000;  // 2025-12-15 12:00 UTC
constexpr int kKills = 100;           // spread over the files

// What a run of the program holds: a few days of releases, news, notices and auto-trade entries.
void FillOldData(AppState& state) {
    state.settings.alertRank = 3;
    for (int i = 0; i < 300; ++i) {
        IndicatorRecord record;
        record.releaseTime = kNow + 600 * i;
        record.name = "指標" + std::to_string(i);
        record.country = i % 16;
        record.importance = i % 5 + 1;
        record.alertOn = record.importance >= 3;
        record.forecast = "1.5%";
        state.indicatorStore.add(record, state.settings.nextRecordId);
    }
    for (int32_t id = 1; id <= 30; ++id) {
        state.newsStore.Insert(Item(id, kNow - 60 * id, "ニュース" + std::to_string(id)));
        state.noticeStore.Insert(Item(id, kNow - 90 * id, "お知らせ" + std::to_string(id)));
    }
    state.autoTradeList.FindOrCreate(1).words[AutoTradeEntry::kCurrencyLow] = 4;
}

// What the user did since: every file has something new to save.
void ChangeData(AppState& state) {
    state.settings.alertRank = 5;
    state.indicatorStore.applyAlertRank(5);
    state.newsStore.MarkAllRead();
    state.noticeStore.MarkAllRead();
    state.autoTradeList.FindOrCreate(2).words[AutoTradeEntry::kCurrencyLow] = 8;
}

struct SavedFile {
    const char* name;
    std::function<bool(AppState&)> save;
};

const SavedFile kSavedFiles[] = {
    {"iasetting.dat", [](AppState& s) { return s.SaveSettings(); }},
    {"iaindex2.dat", [](AppState& s) { return s.indicatorStore.save(s.IndicatorStorePath()); }},
    {"iasnews.dat", [](AppState& s) { return s.newsStore.Save(s.NewsStorePath(s.newsStore)); }},
    {"ianews.dat", [](AppState& s) { return s.noticeStore.Save(s.NewsStorePath(s.noticeStore)); }},
    {"iaacm.dat",
     [](AppState& s) { return s.autoTradeList.Save(s.Folders().SettingFile(kAutoTradeFile)); }},
};

class KillSafety : public ::testing::Test {
  protected:
    void SetUp() override {
        AppState old{ProgramFolders(folder.Path()), clock};
        ASSERT_TRUE(old.LoadAll());
        FillOldData(old);
        ASSERT_TRUE(old.SaveAll());
        AppState changed{ProgramFolders(newFolder.Path()), clock};
        for (const SavedFile& file : kSavedFiles) {
            WriteBytes(NewFolderFile(file.name), ReadBytes(FolderFile(file.name)));
        }
        ASSERT_TRUE(changed.LoadAll());
        ChangeData(changed);
        ASSERT_TRUE(changed.SaveAll());
    }

    // A run of the program that loads the files, takes the user's change and is killed when
    // `file`'s save has written `bytes` bytes.
    void SaveKilledAfter(size_t bytes, const SavedFile& file) {
        AppState running(ProgramFolders(folder.Path()), clock);
        running.LoadAll();
        ChangeData(running);
        os::testing::InjectWriteFault(os::testing::WriteFault::Crash, bytes);
        file.save(running);
    }

    // The paths as the test reads them ('/'), the program's own use '\\'.
    std::string FolderFile(const char* name) const { return folder.Path() + "setting/" + name; }
    std::string NewFolderFile(const char* name) const {
        return newFolder.Path() + "setting/" + name;
    }

    TempFolder folder;
    TempFolder newFolder;
    FakeClock clock{kNow};
};

TEST_F(KillSafety, EveryFileKilledWhileSavingIsOldOrNewAndLoadsCleanly) {
#ifdef _WIN32
    GTEST_SKIP() << "a process per kill under Wine is too slow; the real program is killed instead";
#endif
    std::mt19937 random(20261216);
    for (const SavedFile& file : kSavedFiles) {
        SCOPED_TRACE(file.name);
        const std::string oldBytes = ReadBytes(FolderFile(file.name));
        const std::string newBytes = ReadBytes(NewFolderFile(file.name));
        ASSERT_NE(oldBytes, newBytes) << "the change must touch every file";
        std::uniform_int_distribution<size_t> offsets(0, newBytes.size() - 1);
        int torn = 0;
        for (int kill = 0; kill < kKills / std::ssize(kSavedFiles); ++kill) {
            EXPECT_EXIT(SaveKilledAfter(offsets(random), file), ::testing::ExitedWithCode(86), "");
            const std::string afterKill = ReadBytes(FolderFile(file.name));
            torn += afterKill != oldBytes && afterKill != newBytes;
        }
        EXPECT_EQ(torn, 0);
        AppState restarted{ProgramFolders(folder.Path()), clock};
        ASSERT_TRUE(restarted.LoadAll());
        EXPECT_EQ(ReadBytes(FolderFile(file.name)), oldBytes);
        ChangeData(restarted);
        EXPECT_TRUE(file.save(restarted));  // over what the killed saves left behind
        EXPECT_EQ(ReadBytes(FolderFile(file.name)), newBytes);
        WriteBytes(FolderFile(file.name), oldBytes);
    }
}

}  // namespace
