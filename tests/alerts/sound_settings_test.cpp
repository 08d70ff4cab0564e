#include "alerts/sound_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "alerts/sound_slots.h"

namespace {

using namespace std::string_literals;

TEST(StoredSoundPath, FileInTheProgramFolderBecomesRelative) {
    struct Case {
        const char* folder;
        const char* chosen;
        const char* stored;
    };
    const Case cases[] = {
        {"C:\\Program Files\\Ticklark\\", "C:\\Program Files\\Ticklark\\sound\\default\\aprev.wav",
         "sound\\default\\aprev.wav"},
        // The folder in another letter case; what follows keeps its own.
        {"C:\\Program Files\\Ticklark\\", "c:\\PROGRAM FILES\\ticklark\\Sound\\Bell.WAV",
         "Sound\\Bell.WAV"},
        {"c:\\users\\taro\\ticklark\\", "C:\\Users\\Taro\\Ticklark\\a.mp3", "a.mp3"},
        // "ソ" and "表" end in the byte of "\".
        {"C:\\ツール\\ソ\\", "c:\\ツール\\ソ\\sound\\a.wav", "sound\\a.wav"},
        {"D:\\表\\Ticklark\\", "d:\\表\\TICKLARK\\表.wav", "表.wav"},
        // "ア" ends in the byte of "A", "ヂ" in that of "a": the folder's letter case is ignored,
        // its characters are not.
        {"C:\\アプリ\\", "c:\\アプリ\\A.WAV", "A.WAV"},
        {"C:\\Ticklark\\ア\\", "C:\\TICKLARK\\ア\\x.wav", "x.wav"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredSoundPath(c.chosen, c.folder), c.stored) << c.chosen;
    }
}

TEST(StoredSoundPath, FileOutsideTheProgramFolderKeepsItsFullPath) {
    struct Case {
        const char* folder;
        const char* chosen;
    };
    const Case cases[] = {
        {"C:\\Program Files\\Ticklark\\", "D:\\Music\\bell.mp3"},
        {"C:\\Program Files\\Ticklark\\", "C:\\Program Files\\TicklarkOld\\bell.wav"},
        {"C:\\Program Files\\Ticklark\\", "C:\\Program Files\\bell.wav"},
        {"C:\\Program Files\\Ticklark\\", "\\\\server\\share\\bell.wav"},
        {"C:\\Program Files\\Ticklark\\", "C:\\Program Files\\Ticklark\\"},
        // Characters that differ only in a second byte's "case" are different characters.
        {"C:\\ア\\", "C:\\ヂ\\bell.wav"},
        {"C:\\ヂ\\", "C:\\ア\\bell.wav"},
        // A sibling whose name begins with the folder's last character, which ends in "\".
        {"C:\\ソ\\", "C:\\ソフト\\bell.wav"},
        // Full-width letters are not folded.
        {"C:\\ＴＫ\\", "C:\\ｔｋ\\bell.wav"},
        {"", "C:\\bell.wav"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredSoundPath(c.chosen, c.folder), c.chosen) << c.folder << " " << c.chosen;
    }
}

TEST(FolderOfChosenFile, IsThePathBeforeItsLastSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Music\\bell.wav", "C:\\Music"},
        {"C:\\Music\\Chimes\\bell.mp3", "C:\\Music\\Chimes"},
        // A "\" that is the second byte of a character separates nothing.
        {"C:\\音楽\\表.wav", "C:\\音楽"},
        {"C:\\ソ\\ソ表.wav", "C:\\ソ"},
        {"\\\\server\\share\\bell.wav", "\\\\server\\share"},
        {"C:\\bell.wav", "C:\\"},
        {"bell.wav", ""},
        {"", ""},
    };
    for (const auto& [chosen, folder] : cases) {
        EXPECT_EQ(FolderOfChosenFile(chosen), folder) << chosen;
    }
}

TEST(SoundFileFilter, OffersMp3OnlyWhenTheMediaPlayerPlays) {
    EXPECT_EQ(SoundFileFilter(false), "wav(*.wav)\0*.wav\0mp3(*.mp3)\0*.mp3\0\0"s);
    EXPECT_EQ(SoundFileFilter(true), "wav(*.wav)\0*.wav\0\0"s);
}

TEST(SoundSettingRows, AreTheSlotsFilesAndEnabledBitsInSlotOrder) {
    Settings settings;
    settings.soundEnabled = 0x7FFFFE;  // all but slot 0
    settings.soundFile[5] = "D:\\Music\\five.wav";
    const SoundSettingRows rows = ReadSoundSettingRows(settings);
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        EXPECT_EQ(rows[slot].file, settings.soundFile[slot]) << slot;
        EXPECT_EQ(rows[slot].enabled, slot != 0) << slot;
    }
}

TEST(SoundSettingRows, StoringChangesOnlyWhatTheRowsChanged) {
    struct Case {
        const char* what;
        uint32_t before;
        int untick;  // -1 for none
        int tick;    // -1 for none
        uint32_t after;
    };
    const Case cases[] = {
        {"signal off", 0x7FFFFF, 22, -1, 0x3FFFFF},
        {"signal off, slot 0 stays off", 0x7FFFFE, 22, -1, 0x3FFFFE},
        {"slot 0 back on", 0x7FFFFE, -1, 0, 0x7FFFFF},
        {"minute 10 off", 0x7FFFFF, 9, -1, 0x7FFDFF},
        // Bits past the last slot mean nothing and are left as they were.
        {"high bits kept", 0xFF7FFFFF, 22, -1, 0xFF3FFFFF},
        {"nothing changed", 0x12345, -1, -1, 0x12345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings settings;
        settings.soundEnabled = c.before;
        SoundSettingRows rows = ReadSoundSettingRows(settings);
        if (c.untick >= 0) {
            rows[c.untick].enabled = false;
        }
        if (c.tick >= 0) {
            rows[c.tick].enabled = true;
        }
        StoreSoundSettingRows(rows, settings);
        EXPECT_EQ(settings.soundEnabled, c.after);
    }
}

TEST(SoundSettingRows, StoringTakesEveryRowsFile) {
    Settings settings;
    SoundSettingRows rows = ReadSoundSettingRows(settings);
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        rows[slot].file = "sound\\mine\\" + std::to_string(slot) + ".wav";
    }
    rows[kSlotSignal].file = "E:\\シグナル\\表.wav";
    StoreSoundSettingRows(rows, settings);
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        EXPECT_EQ(settings.soundFile[slot], rows[slot].file) << slot;
    }
    EXPECT_EQ(ReadSoundSettingRows(settings), rows);
}

}  // namespace
