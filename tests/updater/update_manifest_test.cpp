/*
 * Checks how the text of an update manifest is read and how its targets are compared with the file
 * list and with the user's own files. ParseManifest gives a version and the files with size and
 * digest, or nothing at all if a single line is out of form. TargetKey brings a path into one
 * spelling, and both the lookup by Find and the test for protected targets work on that spelling.
 */
#include "updater/update_manifest.h"

#include <gtest/gtest.h>

#include <string>

namespace updater {
namespace {

const std::string kA(64, 'a');
const std::string kB(64, 'b');
const std::string kHeader = "TicklarkUpdateManifest 1\r\nversion 3101\r\n";

// The file name runs to the end of the line, so it may hold spaces, and a size of 0 is accepted.
TEST(UpdaterManifest, ReadsTheVersionAndEveryFile) {
    const std::optional<UpdateManifest> manifest =
        ParseManifest(kHeader + kA + " 12 Ticklark.exe\r\n" + kB +
                      " 0 sound\\default\\two words.wav\r\n");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->version, 3101);
    ASSERT_EQ(manifest->files.size(), 2u);
    EXPECT_EQ(manifest->files[0].target, "Ticklark.exe");
    EXPECT_EQ(manifest->files[0].size, 12u);
    EXPECT_EQ(manifest->files[0].sha256, kA);
    EXPECT_EQ(manifest->files[1].target, "sound\\default\\two words.wav");
    EXPECT_EQ(manifest->Find("sound\\default\\two words.wav"), &manifest->files[1]);
    // Find is given a key, not a raw path, while the stored target keeps its own spelling. The
    // result points into the manifest's list, so it must not outlive the manifest.
    EXPECT_EQ(manifest->Find(TargetKey("SOUND/Default/Two Words.wav")), &manifest->files[1]);
    EXPECT_EQ(manifest->Find("two words.wav"), nullptr);
}

// A digest is exactly 64 lower-case hex digits, and numbers have no sign, no trailing letters and
// a limited range. Two lines are the same target when their keys agree, so "doc\a.txt" and
// "doc/a.txt" clash.
TEST(UpdaterManifest, AnythingOutOfFormIsNoManifest) {
    const std::string line = kA + " 12 Ticklark.exe\r\n";
    const std::string cases[] = {
        "",
        "TicklarkUpdateManifest 2\r\nversion 3101\r\n" + line,
        "TicklarkUpdateManifest 1\r\n" + line,
        "TicklarkUpdateManifest 1\r\nversion\r\n" + line,
        "TicklarkUpdateManifest 1\r\nversion -1\r\n" + line,
        "TicklarkUpdateManifest 1\r\nversion 3101x\r\n" + line,
        "TicklarkUpdateManifest 1\r\nversion 99999999999\r\n" + line,
        kHeader + kA.substr(1) + " 12 Ticklark.exe\r\n",
        kHeader + std::string(64, 'A') + " 12 Ticklark.exe\r\n",
        kHeader + std::string(63, 'a') + "g 12 Ticklark.exe\r\n",
        kHeader + kA + " -12 Ticklark.exe\r\n",
        kHeader + kA + " 1x Ticklark.exe\r\n",
        kHeader + kA + " 12\r\n",
        kHeader + kA + " 12 \r\n",
        kHeader + line + "\r\n",  // an empty line is no file
        kHeader + line + kB + " 3 ticklark.EXE\r\n",  // one target twice
        kHeader + kA + " 1 doc\\a.txt\r\n" + kB + " 1 doc/a.txt\r\n",
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(ParseManifest(text)) << text;
    }
}

TEST(UpdaterManifest, TargetKeysIgnoreCaseAndSeparatorsButNotDoubleByteCharacters) {
    const struct {
        std::string target;
        std::string key;
    } cases[] = {
        {"Ticklark.INI", "ticklark.ini"},
        {"Sound/Default\\A.wav", "sound\\default\\a.wav"},
        {"doc\\", "doc"},
        // "ア" is 0x83 0x41: its second byte is no letter to lower-case.
        {"\x83\x41.TXT", "\x83\x41.txt"},
        // "表" is 0x95 0x5C: its second byte is no separator.
        {"\x95\x5C\\x.txt", "\x95\x5C\\x.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TargetKey(c.target), c.key) << c.target;
    }
    // An entry's key joins subfolder and name with one separator, even when the subfolder already
    // ends in one.
    EXPECT_EQ(TargetKey(ListEntry{"x.wav", "Sound\\Default\\", ""}), "sound\\default\\x.wav");
    EXPECT_EQ(TargetKey(ListEntry{"Ticklark.exe", "", ""}), "ticklark.exe");
}

// The "setting" folder is protected with everything below it, by whole component, so "settings" is
// not. Ticklark.ini is protected only directly in the program folder.
TEST(UpdaterManifest, TheSettingsAndTheUsersDataAreNeverUpdateTargets) {
    const struct {
        std::string target;
        bool isProtected;
    } cases[] = {
        {"Ticklark.ini", true},    {"TICKLARK.INI", true},   {"setting\\iasetting.dat", true},
        {"Setting/x\\y.dat", true}, {"setting", true},       {"Ticklark.exe", false},
        {"settings\\x.dat", false}, {"doc\\Ticklark.ini", false}, {"Ticklark.ini.txt", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsProtectedTarget(TargetKey(c.target)), c.isProtected) << c.target;
    }
}

}  // namespace
}  // namespace updater
