#include "app/app_state.h"

#include <gtest/gtest.h>

#include "app/settings_file.h"
#include "support/fake_clock.h"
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
    const Case cases[] = {{"byupdater", true},    {"BYUPDATER", false}, {"byupdater x", false},
                          {"", false},            {" byupdater", false}, {"byupdater ", false}};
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

TEST_F(AppStateTest, ResetReturnsToTheConstructedState) {
    state.settings.alertRank = 4;
    state.viewMode = ViewMode::News;
    state.newsPage = 3;
    state.ResetToConstructed();
    EXPECT_EQ(state.settings.alertRank, 0);
    EXPECT_EQ(state.viewMode, ViewMode::Calendar);
    EXPECT_EQ(state.newsPage, 0);
    EXPECT_EQ(state.shownIndicator, nullptr);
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
