/*
 * Checks the rules that lead from the updater's parameter text and the lines of its file list to
 * the files to fetch and the places they go. The parameter text gives a mode, a list line gives an
 * entry with a name, a subfolder and a date, and mode and date together decide whether the entry
 * is wanted. Other tests cover which entries may be installed at all, the target path and URL made
 * from an entry, and which names need a signature. Paths are code page 932 bytes, so a 0x5C byte
 * is not always a backslash.
 */
#include "updater/file_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/os.h"

namespace updater {
namespace {

// Only a text that begins with a capital S gives a time; without one there is no limit and every
// file is wanted. A second S is skipped, the number ends at the first character that does not
// belong to it, and no number at all counts as 0.
TEST(UpdaterFileList, ModeComesFromTheWholeParameterText) {
    const struct {
        std::string arguments;
        std::optional<int64_t> changedAfter;
    } cases[] = {
        {"S123", 123},
        {"SS123", 123},
        {"S-5", -5},
        {"S", 0},
        {"S1x", 1},
        {"", std::nullopt},
        {"x", std::nullopt},
        {"123", std::nullopt},
        {"s123", std::nullopt},
        {" S123", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModeFromArguments(c.arguments).changedAfter, c.changedAfter) << c.arguments;
    }
}

// Only a double slash separates, so "a/b.txt" stays one name. In "Ticklark.exe////2024/05/10
// 12:00" the two separators in a row enclose an empty subfolder, and what follows a third
// separator is dropped.
TEST(UpdaterFileList, LinesSplitAtDoubleSlashesWithMissingFieldsEmpty) {
    const struct {
        std::string line;
        std::string name, subfolder, date;
    } cases[] = {
        {"Ticklark.exe////2024/05/10 12:00", "Ticklark.exe", "", "2024/05/10 12:00"},
        {"x.wav//sound\\default//2024/05/10 12:00", "x.wav", "sound\\default", "2024/05/10 12:00"},
        {"a.txt//doc//2024/05/10 12:00//more", "a.txt", "doc", "2024/05/10 12:00"},
        {"a.txt//doc", "a.txt", "doc", ""},
        {"a.txt", "a.txt", "", ""},
        {"a/b.txt", "a/b.txt", "", ""},
    };
    for (const auto& c : cases) {
        const ListEntry entry = ParseListLine(c.line);
        EXPECT_EQ(entry.name, c.name) << c.line;
        EXPECT_EQ(entry.subfolder, c.subfolder) << c.line;
        EXPECT_EQ(entry.date, c.date) << c.line;
    }
}

// The text must have exactly 16 characters with leading zeros, and a year from 2010 to 2098. Days
// are tried at 0 and 32 only, so the table does not settle what happens to a date such as February
// 30.
TEST(UpdaterFileList, DatesMustBeExactlyTheListFormatWithinRange) {
    const struct {
        std::string date;
        bool valid;
    } cases[] = {
        {"2024/05/10 12:00", true},   {"2010/01/01 00:00", true},  {"2098/12/31 23:59", true},
        {"2009/12/31 23:59", false},  {"2099/01/01 00:00", false}, {"2024/5/10 12:00", false},
        {"2024/05/10 12:00 ", false}, {"2024/00/10 12:00", false}, {"2024/13/10 12:00", false},
        {"2024/05/00 12:00", false},  {"2024/05/32 12:00", false}, {"2024/05/10 24:00", false},
        {"2024/05/10 12:60", false},  {"2024-05-10 12:00", false}, {"2024/05/10T12:00", false},
        {"2024/05/10 12.00", false},  {"2024/05/1a 12:00", false}, {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseListDate(c.date).has_value(), c.valid) << c.date;
    }
    const std::optional<LocalDateTime> date = ParseListDate("2024/05/10 12:34");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->year, 2024);
    EXPECT_EQ(date->month, 5);
    EXPECT_EQ(date->day, 10);
    EXPECT_EQ(date->hour, 12);
    EXPECT_EQ(date->minute, 34);
    // The list has no seconds, so they are filled in as 0.
    EXPECT_EQ(date->second, 0);
}

TEST(UpdaterFileList, NewerOnlyWantsFilesChangedStrictlyAfterTheLastUpdate) {
    // Made from local time, so that the list's dates can be set against it in whatever time zone
    // the tests run.
    const std::optional<int64_t> lastUpdate = os::LocalToUtc({2024, 5, 10, 12, 0, 0});
    ASSERT_TRUE(lastUpdate);
    const UpdateMode newerOnly{*lastUpdate};
    const UpdateMode everyFile{};
    const struct {
        std::string date;
        // A date that cannot be read is never newer: "2099/01/01 00:00" is out of range and so not
        // wanted, although it lies after the last update.
        bool wantedWhenNewerOnly;
    } cases[] = {
        {"2024/05/10 12:01", true}, {"2024/05/10 12:00", false}, {"2024/05/10 11:59", false},
        {"2024/05/10 2:01", false},  // 15 characters
        {"2098/01/01 00:00", true}, {"2099/01/01 00:00", false}, {"", false},
    };
    for (const auto& c : cases) {
        const ListEntry entry{"a.txt", "", c.date};
        EXPECT_EQ(IsWanted(entry, newerOnly), c.wantedWhenNewerOnly) << c.date;
        // Without a limit the date plays no part, so even an entry with an empty date is wanted.
        EXPECT_TRUE(IsWanted(entry, everyFile)) << c.date;
    }
}

TEST(UpdaterFileList, OldestListYearIsWantedAfterAnEarlierUpdate) {
    const UpdateMode newerOnly{os::LocalToUtc({2009, 12, 31, 23, 59, 0})};
    EXPECT_TRUE(IsWanted({"a.txt", "", "2010/01/01 00:00"}, newerOnly));
    // The limit 0 is the start of 1970, long before this date. The entry is refused because 2009
    // is outside the list's years, not because it is too old for the limit.
    EXPECT_FALSE(IsWanted({"a.txt", "", "2009/12/31 23:59"}, {int64_t{0}}));
}

// A name must be a single path component, while a subfolder may have several, with either slash
// and one at its end. Refused are "..", a leading separator, a colon (a drive or a stream), device
// names even with an extension, and a dot or space at the end, which Windows strips so that the
// file would land under another name.
TEST(UpdaterFileList, EntriesMayNameNothingOutsideTheProgramFolder) {
    const struct {
        std::string name, subfolder;
        bool safe;
    } cases[] = {
        {"Ticklark.exe", "", true},
        {"x.wav", "sound\\default", true},
        {"x.wav", "sound/default", true},
        {"a.txt", "doc\\history\\", true},
        {"\x95\x5C.txt", "\x95\x5C", true},  // "表": its second byte is a backslash
        {"", "", false},
        {"..", "", false},
        {"..\\evil.txt", "", false},
        {"sub\\a.txt", "", false},
        {"sub/a.txt", "", false},
        {"C:\\evil.txt", "", false},
        {"a.txt:stream", "", false},
        {"CON", "", false},
        {"nul.txt", "", false},
        {"a.txt.", "", false},
        {"a.txt ", "", false},
        {"a.txt", "..", false},
        {"a.txt", "doc\\..\\..", false},
        {"a.txt", "\\Windows", false},
        {"a.txt", "C:\\Windows", false},
        {"a.txt", "\\\\server\\share", false},
        {"a.txt", "doc:stream", false},
        {"a.txt", "LPT1", false},
        {"a.txt", "doc.", false},
        {"a.txt", "doc ", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSafeEntry({c.name, c.subfolder, ""}), c.safe)
            << c.name << " in " << c.subfolder;
    }
}

// The subfolder shapes only the target, where slashes become backslashes and one at the end is not
// doubled. The URL ignores it, so two entries with the same name in different subfolders are
// fetched from the same address.
TEST(UpdaterFileList, TargetsLieBelowTheProgramFolderAndUrlsUseTheBareName) {
    const std::string base = "http://127.0.0.1:8787/sv_ticklark/websys/";
    const struct {
        std::string name, subfolder, target;
    } cases[] = {
        {"Ticklark.exe", "", "P\\Ticklark.exe"},
        {"tklupdater.exe", "system", "P\\system\\tklupdater.exe"},
        {"x.wav", "sound\\default", "P\\sound\\default\\x.wav"},
        {"x.wav", "sound/default/", "P\\sound\\default\\x.wav"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TargetPath("P\\", {c.name, c.subfolder, ""}), c.target);
        EXPECT_EQ(FileUrl(base, c.name), base + "prims/" + c.name);
    }
}

// The last extension decides, whatever its case: "a.exe.txt" is a text file, and "exe" without a
// dot has no extension.
TEST(UpdaterFileList, OnlyProgramsAndLibrariesNeedASignature) {
    EXPECT_TRUE(IsProgramOrLibrary("Ticklark.exe"));
    EXPECT_TRUE(IsProgramOrLibrary("DIRU.DLL"));
    EXPECT_FALSE(IsProgramOrLibrary("x.wav"));
    EXPECT_FALSE(IsProgramOrLibrary("exe"));
    EXPECT_FALSE(IsProgramOrLibrary("a.exe.txt"));
}

// A separator at the end of the argument is optional, but the result always ends in one here, so
// that a name can be appended directly.
TEST(UpdaterFileList, TheProgramFolderIsTheOneAboveTheUpdaters) {
    EXPECT_EQ(ParentFolder("C:\\Ticklark\\system\\"), "C:\\Ticklark\\");
    EXPECT_EQ(ParentFolder("C:\\Ticklark\\system"), "C:\\Ticklark\\");
    // "表" ends in a 0x5C byte that is no separator.
    EXPECT_EQ(ParentFolder("C:\\\x95\x5C\\system\\"), "C:\\\x95\x5C\\");
    // The last folder's bytes are 0x95 0x5C 0x5C: the first 0x5C belongs to the character and only
    // the second is a separator.
    EXPECT_EQ(ParentFolder("C:\\x\\\x95\x5C\\"), "C:\\x\\");
}

}  // namespace
}  // namespace updater
