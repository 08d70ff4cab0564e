/*
 * Pins the byte layout of the settings file and how Load treats files that are short, long or
 * absent. The file is a run of CRLF lines whose fields end in \a, with \b closing each half of a
 * sender pair; DefaultFileBytes spells it out as the reference for the byte comparisons. Other
 * tests write lines by hand and place a field by the number of line ends before it. What Load does
 * with a missing field differs by line: it zeroes, empties or keeps the old value.
 */
#include "model/settings_file.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += piece;
    }
    return all;
}

// The file the defaults produce, spelled out field by field.
std::string DefaultFileBytes() {
    // Hex numbers of eight digits. 1F sets five flag bits, and C1C is 3100, the version written
    // even though formatVersion is 0 in memory.
    std::string bytes =
        "00000000\a00000000\a0000001F\a00000000\a00000000\a00000000\a00000000\a00000000\a"
        "00000C1C\a00000000\a00000000\a00000000\a\r\n";
    // 007FFFFF has 23 bits set, as many as the paths that follow: 17 for the minutes and 6 more.
    bytes += "007FFFFF\a";
    for (const char* minutes : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "20", "30", "40",
                                "50", "60", "90", "120"}) {
        bytes += std::string("sound\\default\\") + minutes + ".mp3\a";
    }
    bytes +=
        "sound\\default\\aprev.wav\asound\\default\\0.wav\asound\\default\\aalert.wav\a"
        "sound\\default\\anews.wav\asound\\default\\ainfo.wav\asound\\default\\asignal.wav\a\r\n";
    // Two other fields come before the three terminal folders, which makes five on this line.
    bytes += "\a\a\a\a\a\r\n";
    bytes += "\r\n";
    bytes += Repeat("-1\b1\b\a", 99) + "\r\n";
    bytes += "\a\a\r\n";
    return bytes;
}

class SettingsFileTest : public ::testing::Test {
  protected:
    // Loads into a default Settings, so a test about values that were there before has to call
    // Load itself.
    Settings Loaded(const std::string& bytes) {
        WriteBytes(path, bytes);
        Settings settings;
        SettingsFile::Load(path, settings);
        return settings;
    }

    TempFolder folder;
    std::string path = folder.File("iasetting.dat");
};

TEST_F(SettingsFileTest, DefaultsAreWrittenByteForByte) {
    Settings settings;
    SettingsFile::Load(path, settings);  // no file: nothing changes
    EXPECT_EQ(settings.formatVersion, 0);
    SettingsFile::Save(path, settings);
    EXPECT_EQ(ReadBytes(path), DefaultFileBytes());
}

TEST_F(SettingsFileTest, PathIsInTheSettingFolderWhichIsCreated) {
    ProgramFolders folders(folder.Path());
    const std::string settingsPath = SettingsFile::Path(folders);
    EXPECT_EQ(settingsPath, folders.Root() + "setting\\iasetting.dat");
    SettingsFile::Save(settingsPath, Settings());
    EXPECT_EQ(ReadBytes(settingsPath), DefaultFileBytes());
}

TEST_F(SettingsFileTest, RoundTripRestoresEveryFieldButTheNoticeFlags) {
    Settings saved;
    // A negative position has to survive the hex field, although the time fields of the same line
    // read FFFFFFFF as 4294967295.
    saved.windowX = -20;
    saved.windowY = 300;
    saved.alertRank = 15;
    saved.autoTimeAdjust = false;
    saved.newsSound = false;
    saved.newsBalloon = true;
    saved.noticeSound = false;
    saved.noticeBalloon = false;
    saved.nextRecordId = 4711;
    saved.termsAcceptedAt = 1700000000;
    saved.playSoundDirect = 1;
    saved.soundFile[3] = "C:\\サウンド\\ピンポン.wav";
    saved.soundFile[22] = "";
    saved.soundEnabled = 0x5A5A5A;
    saved.signalId[0] = 123;
    saved.signalFlag[0] = 0;
    saved.signalId[98] = 77;
    saved.lastNoticeFetch = 1765000000;
    saved.lastNewsFetch = 1765000100;
    saved.reservedTime = 5;
    // Above 2147483647, so a signed 32-bit value could not hold it.
    saved.lastUpdaterStart = 4000000000;
    saved.terminalFolder = {"C:\\MT4 A\\", "", "D:\\端末\\"};
    saved.foundTerminals = {"C:\\MT4 A\\", "E:\\MT4\\"};
    saved.signalTerminalFolder = "D:\\端末\\";
    SettingsFile::Save(path, saved);

    Settings loaded;
    SettingsFile::Load(path, loaded);
    EXPECT_EQ(loaded.formatVersion, 3100);
    EXPECT_EQ(loaded.windowX, -20);
    EXPECT_EQ(loaded.windowY, 300);
    EXPECT_EQ(loaded.alertRank, 15);
    EXPECT_FALSE(loaded.autoTimeAdjust);
    EXPECT_FALSE(loaded.newsSound);
    EXPECT_TRUE(loaded.newsBalloon);
    EXPECT_TRUE(loaded.noticeSound);  // never restored
    EXPECT_TRUE(loaded.noticeBalloon);
    EXPECT_EQ(loaded.nextRecordId, 4711);
    EXPECT_EQ(loaded.termsAcceptedAt, 1700000000);
    EXPECT_EQ(loaded.playSoundDirect, 1);
    EXPECT_EQ(loaded.soundFile, saved.soundFile);
    EXPECT_EQ(loaded.soundEnabled, 0x5A5A5Au);
    EXPECT_EQ(loaded.signalId, saved.signalId);
    EXPECT_EQ(loaded.signalFlag, saved.signalFlag);
    EXPECT_EQ(loaded.lastNoticeFetch, 1765000000);
    EXPECT_EQ(loaded.lastNewsFetch, 1765000100);
    EXPECT_EQ(loaded.reservedTime, 5);
    EXPECT_EQ(loaded.lastUpdaterStart, 4000000000);
    EXPECT_EQ(loaded.terminalFolder, saved.terminalFolder);
    EXPECT_EQ(loaded.foundTerminals, saved.foundTerminals);
    EXPECT_EQ(loaded.signalTerminalFolder, "D:\\端末\\");
}

TEST_F(SettingsFileTest, ShortFirstLineZeroesTheMissingFields) {
    Settings before;
    before.nextRecordId = 9;
    before.termsAcceptedAt = 9;
    before.playSoundDirect = 1;
    // Eight of the twelve fields are given. The other four must read as 0 instead of keeping the
    // 9, 9 and 1 set above. The flags value 00000001 turns on autoTimeAdjust and leaves newsSound
    // off.
    WriteBytes(path,
               "00000010\a00000020\a00000001\a00000003\a00000000\a00000000\a00000000\a"
               "00000000\a\r\n");
    SettingsFile::Load(path, before);
    EXPECT_EQ(before.windowX, 16);
    EXPECT_EQ(before.windowY, 32);
    EXPECT_TRUE(before.autoTimeAdjust);
    EXPECT_FALSE(before.newsSound);
    EXPECT_EQ(before.alertRank, 3);
    EXPECT_EQ(before.formatVersion, 0);
    EXPECT_EQ(before.nextRecordId, 0);
    EXPECT_EQ(before.termsAcceptedAt, 0);
    EXPECT_EQ(before.playSoundDirect, 0);
}

TEST_F(SettingsFileTest, TenSoundPathsLeaveTheOtherSlotsEmpty) {
    std::string line2 = "00000003\a";
    for (int i = 0; i < 10; ++i) {
        line2 += "s" + std::to_string(i) + ".wav\a";
    }
    // The empty first line puts line2 in second place. Slots 10 and up must end up empty, not at
    // the default paths.
    const Settings settings = Loaded("\r\n" + line2 + "\r\n");
    EXPECT_EQ(settings.soundEnabled, 3u);
    for (int i = 0; i < kSoundSlotCount; ++i) {
        EXPECT_EQ(settings.soundFile[i], i < 10 ? "s" + std::to_string(i) + ".wav" : "") << i;
    }
}

TEST_F(SettingsFileTest, SenderPairsFillAtMost99Entries) {
    std::string many;
    for (int i = 0; i < 120; ++i) {
        many += std::to_string(1000 + i) + "\b" + std::to_string(i % 2) + "\b\a";
    }
    // Four line ends place the pairs on the fifth line. Of the 120 pairs the first 99 are kept,
    // ids 1000 to 1098, and the rest are dropped.
    const Settings full = Loaded("\r\n\r\n\r\n\r\n" + many + "\r\n");
    EXPECT_EQ(full.signalId[0], 1000);
    EXPECT_EQ(full.signalId[98], 1098);
    EXPECT_EQ(full.signalFlag[97], 1);
    EXPECT_EQ(full.signalFlag[98], 0);

    std::string ten;
    for (int i = 0; i < 10; ++i) {
        ten += std::to_string(i) + "\b0\b\a";
    }
    const Settings partial = Loaded("\r\n\r\n\r\n\r\n" + ten + "\r\n");
    EXPECT_EQ(partial.signalId[9], 9);
    EXPECT_EQ(partial.signalFlag[9], 0);
    // Slots past the ten pairs hold the defaults, unlike the sound paths, which are emptied.
    EXPECT_EQ(partial.signalId[10], -1);
    EXPECT_EQ(partial.signalFlag[10], 1);
}

TEST_F(SettingsFileTest, LargestHexTimeReadsAsUnsigned) {
    const Settings settings = Loaded(
        "00000000\a00000000\a0000001F\a00000000\aFFFFFFFF\aFFFFFFFF\aFFFFFFFF\aFFFFFFFF\a\r\n");
    EXPECT_EQ(settings.lastNoticeFetch, 4294967295);
    EXPECT_EQ(settings.lastNewsFetch, 4294967295);
    EXPECT_EQ(settings.reservedTime, 4294967295);
    EXPECT_EQ(settings.lastUpdaterStart, 4294967295);
}

TEST_F(SettingsFileTest, FoundTerminalsSkipEmptyFieldsAndTerminalFoldersKeepMissingOnes) {
    Settings settings;
    settings.terminalFolder = {"keep0", "keep1", "keep2"};
    // The third line holds two empty fields and then C:\A\, which becomes terminalFolder[0];
    // entries 1 and 2 are absent and keep their old text. On the fourth line the empty field
    // between the two folders is dropped.
    WriteBytes(path, "\r\n\r\n\a\aC:\\A\\\a\r\nC:\\A\\\a\aD:\\B\\\a\r\n");
    SettingsFile::Load(path, settings);
    EXPECT_EQ(settings.terminalFolder[0], "C:\\A\\");
    EXPECT_EQ(settings.terminalFolder[1], "keep1");
    EXPECT_EQ(settings.terminalFolder[2], "keep2");
    EXPECT_EQ(settings.foundTerminals, (std::vector<std::string>{"C:\\A\\", "D:\\B\\"}));
}

TEST_F(SettingsFileTest, ExtraLinesAndTrailingTextAreIgnored) {
    Settings settings;
    // The text added after the sixth line must not reach Settings, so saving again gives the plain
    // default file.
    WriteBytes(path, DefaultFileBytes() + "junk\a\r\nno line feed");
    SettingsFile::Load(path, settings);
    SettingsFile::Save(path, settings);
    EXPECT_EQ(ReadBytes(path), DefaultFileBytes());
}

}  // namespace
