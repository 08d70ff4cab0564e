#include "app/app_state.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "calendar/ticked_change_text.h"
#include "common/os.h"
#include "model/settings_file.h"
#include "support/fake_clock.h"
#include "support/recording_messages.h"
#include "support/temp_folder.h"

namespace {

class AppStateTest : public ::testing::Test {
  protected:
    std::string SettingsPath() const { return folder.Path() + "setting/iasetting.dat"; }

    TempFolder folder;
    FakeClock clock{1765800000};  // 2025-12-15 12:00 UTC
    AppState state{ProgramFolders(folder.Path()), clock};
};

TEST_F(AppStateTest, MissingSettingsFileMeansFirstRunAndIsWrittenAtOnce) {
    state.DetectFirstRun();
    EXPECT_TRUE(state.firstRun);
    state.LoadAll();
    EXPECT_EQ(state.settings.formatVersion, 0);  // the value read, for the old-format rules
    const std::string bytes = ReadBytes(SettingsPath());
    EXPECT_EQ(bytes.substr(72, 9), "00000C1C\a");

    AppState again{ProgramFolders(folder.Path()), clock};
    again.DetectFirstRun();
    EXPECT_FALSE(again.firstRun);
}

TEST_F(AppStateTest, LoadAllRewritesAnOldFormatAsTheCurrentOne) {
    state.LoadAll();
    std::string bytes = ReadBytes(SettingsPath());
    bytes.replace(72, 8, "000003EE");  // version 1006
    WriteBytes(SettingsPath(), bytes);

    AppState reloaded{ProgramFolders(folder.Path()), clock};
    reloaded.LoadAll();
    EXPECT_EQ(reloaded.settings.formatVersion, 1006);
    EXPECT_EQ(ReadBytes(SettingsPath()).substr(72, 8), "00000C1C");
}

TEST_F(AppStateTest, OnlyTheExactWordByupdaterRecordsTheUpdaterStart) {
    struct Case {
        const char* arguments;
        bool recorded;
    };
    const Case cases[] = {{"byupdater", true}, {"BYUPDATER", false},  {"byupdater x", false},
                          {"", false},         {" byupdater", false}, {"byupdater ", false}};
    for (const Case& c : cases) {
        TempFolder own;
        AppState fresh{ProgramFolders(own.Path()), clock};
        fresh.ApplyCommandLine(c.arguments);
        EXPECT_EQ(fresh.settings.lastUpdaterStart, c.recorded ? clock.Now() : 0) << c.arguments;
        // Recorded means written to the file before anything else happens.
        Settings onDisk;
        SettingsFile::Load(own.Path() + "setting/iasetting.dat", onDisk);
        EXPECT_EQ(onDisk.lastUpdaterStart, c.recorded ? clock.Now() : 0) << c.arguments;
    }
}

class NoMessages : public MessageSink {
  public:
    void ShowError(std::string_view text) override { ADD_FAILURE() << text; }
};

TEST_F(AppStateTest, LoadAllRewritesTheStoresWithoutExpiredOrDuplicateLines) {
    const std::string line =
        "69500000\a指標\a\a\a\a00000007\a00000000\a00000000\a00000000\a00000000\a00000002\a\r\n";
    const std::string expired = "10000000\a古い指標\a\a\a\a00000007\a\a\a\a\a00000003\a\r\n";
    ProgramFolders folders(folder.Path());
    WriteBytes(folders.SettingFile("iaindex2.dat"), line + line + expired);
    WriteBytes(folders.SettingFile("iaacm.dat"),
               "00000002\a00000004\a\r\n00000002\a00000008\a\r\n");
    state.LoadAll();
    EXPECT_EQ(ReadBytes(folders.SettingFile("iaindex2.dat")), line);
    EXPECT_EQ(state.autoTradeList.Find(2)->words[1], 4);
    EXPECT_EQ(ReadBytes(folders.SettingFile("iaacm.dat")),
              "00000002\a00000004\a00000000\a00000000\a00000000\a00000000\a00000000\a"
              "00000000\a00000000\a\r\n");
}

TEST_F(AppStateTest, AnImportSavesTheStoreAndTheIdCounter) {
    state.LoadAll();
    NoMessages messages;
    ASSERT_TRUE(
        state.ImportIndicatorFeed("2025/12/16##9:00##7##日銀短観##0####1##2##4\n", messages));
    EXPECT_EQ(state.indicatorStore.size(), 1u);
    Settings onDisk;
    SettingsFile::Load(SettingsPath(), onDisk);
    EXPECT_EQ(onDisk.nextRecordId, 2);  // the id counter moved and was saved with the store
}

TEST_F(AppStateTest, EveryImportedFetchStampsTheArrivalInTheExtrasFileAndAnUnreadableOneDoesNot) {
    state.LoadAll();
    const std::string feed = "2025/12/16##9:00##7##日銀短観##0####1##2##4\n";
    const auto stampOnDisk = [this] {
        ExtraSettings onDisk;
        ExtrasFile::Load(ExtrasFile::Path(ProgramFolders(folder.Path())), onDisk);
        return onDisk.indicatorDataArrivedAt;
    };
    NoMessages messages;
    ASSERT_TRUE(state.ImportIndicatorFeed(feed, messages));
    EXPECT_EQ(state.extras.indicatorDataArrivedAt, clock.Now());
    EXPECT_EQ(stampOnDisk(), clock.Now());

    clock.Advance(900);  // the same data again: it still arrived
    ASSERT_TRUE(state.ImportIndicatorFeed(feed, messages));
    EXPECT_EQ(stampOnDisk(), clock.Now());

    const int64_t lastGood = clock.Now();
    clock.Advance(900);
    RecordingMessages told;
    EXPECT_FALSE(state.ImportIndicatorFeed("2025/99/99##9:00##7##日銀短観##0####1##2##4\n", told));
    EXPECT_EQ(state.extras.indicatorDataArrivedAt, lastGood);
    EXPECT_EQ(stampOnDisk(), lastGood);
}

// A full disk, a read-only folder or a file another program holds: the user hears of it once a
// run, the data stays in memory, and the next save writes it.
TEST_F(AppStateTest, AFailedSaveIsToldOnceAndTheNextSaveWritesTheData) {
    RecordingMessages told;
    state.Saves().TellFailuresTo(&told);
    state.LoadAll();
    state.settings.alertRank = 4;
    os::testing::InjectWriteFault(os::testing::WriteFault::DiskFull, 0);
    EXPECT_FALSE(state.SaveAll());
    EXPECT_FALSE(state.SaveAll());
    os::testing::InjectWriteFault(os::testing::WriteFault::None, 0);
    ASSERT_EQ(told.errors.size(), 1u);
    EXPECT_EQ(told.errors[0], SaveFailureText(ProgramFolders(folder.Path()).SettingFile("")));
    EXPECT_EQ(state.settings.alertRank, 4);

    EXPECT_TRUE(state.SaveAll());
    Settings onDisk;
    SettingsFile::Load(SettingsPath(), onDisk);
    EXPECT_EQ(onDisk.alertRank, 4);
    EXPECT_EQ(told.errors.size(), 1u);
}

// A store file that exists but cannot be read (here a folder stands in its place) is not
// replaced by the empty store that loading it gave.
TEST_F(AppStateTest, StoresThatCouldNotBeReadAreNotOverwrittenByTheSaveAfterLoading) {
    const char* const stores[] = {"iaindex2.dat", "iasnews.dat", "ianews.dat", "iaacm.dat"};
    // The program's paths use '\\' (the disk layer turns them into '/' here).
    const auto onDisk = [this](const std::string& name) {
        return std::filesystem::path(folder.Path()) / "setting" / name;
    };
    for (const char* name : stores) {
        std::filesystem::create_directories(onDisk(name));
        WriteBytes((onDisk(name) / "inside").string(), "");  // no save can replace it
    }
    RecordingMessages told;
    state.Saves().TellFailuresTo(&told);
    state.LoadAll();
    EXPECT_TRUE(state.SaveAll());  // held back is no failure
    // Nor is the feed's data the user's: an import saves everything but the held-back files.
    NoMessages messages;
    ASSERT_TRUE(
        state.ImportIndicatorFeed("2025/12/16##9:00##7##日銀短観##0####1##2##4\n", messages));
    EXPECT_TRUE(told.errors.empty());
    for (const char* name : stores) {
        EXPECT_TRUE(std::filesystem::is_directory(onDisk(name))) << name;
    }
    // Once the user changes the data it is theirs to save: the attempt is made (and fails here).
    state.indicatorStore.markChangedByUser();
    EXPECT_FALSE(state.SaveAll());
    EXPECT_EQ(told.errors.size(), 1u);
}

// Defaults written over a settings file that was there but could not be read would lose the
// user's settings: nothing is read or written then, and the program is to end.
TEST_F(AppStateTest, ASettingsFileThatCannotBeReadStopsTheLoadBeforeAnythingIsWritten) {
    const auto setting = std::filesystem::path(folder.Path()) / "setting";
    std::filesystem::create_directories(setting / "iasetting.dat");  // no read can open it
    EXPECT_FALSE(state.LoadAll());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(setting),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(AppStateTest, ResettingTheIndicatorDataEmptiesStoreAndAutoTradeFiles) {
    NoMessages messages;
    state.LoadAll();
    ASSERT_TRUE(
        state.ImportIndicatorFeed("2025/12/16##9:00##7##日銀短観##0####1##2##4\n", messages));
    state.autoTradeList.FindOrCreate(1).words[1] = 4;
    state.SaveAll();
    state.ResetIndicatorData();
    ProgramFolders folders(folder.Path());
    EXPECT_EQ(ReadBytes(folders.SettingFile("iaindex2.dat")), "");
    EXPECT_EQ(ReadBytes(folders.SettingFile("iaacm.dat")), "");
    EXPECT_EQ(state.indicatorStore.size(), 0u);
}

int32_t IdOfRelease(const IndicatorStore& store, std::string_view name) {
    for (const auto& [key, record] : store.records()) {
        if (record.name == name) {
            return record.id;
        }
    }
    ADD_FAILURE() << "no release " << name;
    return 0;
}

// The server moves a ticked release and later brings its result: the move is reported with the
// time before it and the steps still ahead under the new time are armed again; the result is
// reported once, when it first arrives. Unticked releases are not reported.
TEST_F(AppStateTest, ChangesToTickedReleasesAreReportedAndAMoveArmsTheStepsStillAhead) {
    NoMessages messages;
    state.LoadAll();
    state.settings.alertRank = 3;  // the five-star release ticked, the one-star one not
    // 2025/12/15 21:30 and 22:00 local (Tokyo): 30 and 60 minutes from the clock's 21:00.
    ASSERT_TRUE(
        state.ImportIndicatorFeed("2025/12/15##21:30##10##米・雇用統計##0####1##2##5\n"
                                  "2025/12/15##22:00##10##米・小売売上高##0####1##2##1\n",
                                  messages));
    IndicatorRecord* ticked =
        state.indicatorStore.findById(IdOfRelease(state.indicatorStore, "米・雇用統計"));
    ASSERT_NE(ticked, nullptr);
    ASSERT_TRUE(ticked->alertOn);
    const int64_t firstTime = ticked->releaseTime;
    ticked->firedSteps = 0x1F800;  // steps 11-16 heard: 30 minutes ahead and longer

    std::vector<TickedReleaseChange> changes;
    ASSERT_TRUE(
        state.ImportIndicatorFeed("2025/12/15##22:29##10##米・雇用統計##0####1##2##5\n"
                                  "2025/12/15##22:30##10##米・小売売上高##0####1##2##1\n",
                                  messages, &changes));
    const int32_t id = IdOfRelease(state.indicatorStore, "米・雇用統計");
    EXPECT_EQ(
        changes,
        (std::vector<TickedReleaseChange>{{TickedReleaseChange::Kind::Moved, id, firstTime}}));
    // 89 minutes ahead now: every step of 60 minutes and less is ahead again; the 90-minute
    // window is open and the 120-minute one over, so they keep their marks.
    EXPECT_EQ(state.indicatorStore.findById(id)->firedSteps, 0x18000u);
    EXPECT_EQ(TickedChangeText(changes[0], *state.indicatorStore.findById(id)),
              "米・雇用統計\n12/15 21:30 → 12/15 22:29");

    ASSERT_TRUE(state.ImportIndicatorFeed(
        "2025/12/15##22:29##10##米・雇用統計##0##25.1万##1##2##5\n", messages, &changes));
    EXPECT_EQ(changes,
              (std::vector<TickedReleaseChange>{{TickedReleaseChange::Kind::ResultArrived, id}}));
    EXPECT_EQ(TickedChangeText(changes[0], *state.indicatorStore.findById(id)),
              "米・雇用統計\n結果:25.1万　予想:1　前回値:2");
    ASSERT_TRUE(state.ImportIndicatorFeed(
        "2025/12/15##22:29##10##米・雇用統計##0##25.1万##1##2##5\n", messages, &changes));
    EXPECT_TRUE(changes.empty());
}

TEST_F(AppStateTest, TheShownIndicatorFollowsItsIdThroughImportsAndVanishesWithItsRelease) {
    NoMessages messages;
    state.LoadAll();
    EXPECT_EQ(state.ShownIndicator(), nullptr);  // nothing picked
    ASSERT_TRUE(
        state.ImportIndicatorFeed("2025/12/16##9:00##7##日銀短観##0####1##2##4\n"
                                  "2025/12/16##10:00##1##米・小売売上高##0####0.3##0.5##3\n",
                                  messages));
    const int32_t picked = IdOfRelease(state.indicatorStore, "米・小売売上高");
    state.view.shownIndicatorId = picked;

    // The next feed brings the result, and a release before it: the store is rebuilt.
    ASSERT_TRUE(
        state.ImportIndicatorFeed("2025/12/16##8:00##3##独・IFO景況指数##0####88.0##87.6##3\n"
                                  "2025/12/16##9:00##7##日銀短観##0####1##2##4\n"
                                  "2025/12/16##10:00##1##米・小売売上高##0##0.4##0.3##0.5##3\n",
                                  messages));
    const IndicatorRecord* shown = state.ShownIndicator();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->id, picked);
    EXPECT_EQ(shown->name, "米・小売売上高");
    EXPECT_EQ(shown->actual, "0.4");

    state.ResetIndicatorData();
    EXPECT_EQ(state.ShownIndicator(), nullptr);
}

TEST_F(AppStateTest, OldFormatVersionsEmptyTheNoticeStoreButKeepTheNews) {
    struct Case {
        const char* version;
        size_t noticesKept;
    };
    const Case cases[] = {{"000003EE", 0}, {"000003EF", 1}, {"00000C1C", 1}};  // 1006, 1007, 3100
    for (const Case& c : cases) {
        TempFolder own;
        ProgramFolders folders(own.Path());
        {
            AppState writer{folders, clock};
            iaNews item;
            item.id = 7;
            item.time = clock.Now() - 60;
            item.title = "お知らせ";
            writer.noticeStore.Insert(item);
            writer.newsStore.Insert(item);
            writer.SaveAll();
        }
        std::string bytes = ReadBytes(folders.SettingFile("iasetting.dat"));
        bytes.replace(72, 8, c.version);
        WriteBytes(folders.SettingFile("iasetting.dat"), bytes);

        AppState reader{folders, clock};
        reader.LoadAll();
        EXPECT_EQ(reader.noticeStore.Size(), c.noticesKept) << c.version;
        EXPECT_EQ(reader.newsStore.Size(), 1u) << c.version;
        AppState again{folders, clock};
        again.LoadAll();  // the emptied store was written back at once
        EXPECT_EQ(again.noticeStore.Size(), c.noticesKept) << c.version;
    }
}

TEST_F(AppStateTest, ResetReturnsToTheConstructedState) {
    state.settings.alertRank = 4;
    state.view.mode = ViewMode::News;
    state.view.newsPage = 3;
    state.view.shownIndicatorId = 5;
    state.ResetToConstructed();
    EXPECT_EQ(state.settings.alertRank, 0);
    EXPECT_EQ(state.view.mode, ViewMode::Calendar);
    EXPECT_EQ(state.view.newsPage, 0);
    EXPECT_FALSE(state.view.shownIndicatorId.has_value());
}

TEST(ArgumentsAfterProgramName, SkipsTheProgramNameAsWindowsDoes) {
    struct Case {
        const char* commandLine;
        const char* arguments;
    };
    const Case cases[] = {
        {"\"C:\\Program Files\\Ticklark\\Ticklark.exe\" byupdater", "byupdater"},
        {"Ticklark.exe byupdater", "byupdater"},
        {"Ticklark.exe   byupdater x", "byupdater x"},
        {"\"C:\\a b\\Ticklark.exe\"", ""},
        {"Ticklark.exe", ""},
        {"Ticklark.exe\tbyupdater ", "byupdater "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArgumentsAfterProgramName(c.commandLine), c.arguments) << c.commandLine;
    }
}

TEST(CountryFlagTable, MapsEveryCountryToItsFlagBitmap) {
    CountryFlagTable table;
    table.Build();
    const std::pair<int, int> cases[] = {{0, 144},  {9, 153},  {10, 166}, {11, 167}, {12, 168},
                                         {13, 169}, {14, 170}, {15, 178}, {16, 0},   {-1, 0}};
    for (const auto& [index, bitmap] : cases) {
        EXPECT_EQ(table.BitmapFor(index), bitmap) << index;
    }
}

}  // namespace
