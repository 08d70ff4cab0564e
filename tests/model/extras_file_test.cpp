/*
 * Checks how ExtrasFile turns ExtraSettings into key=value lines and back, on real files in a
 * temporary folder and, for bad values, through Format and Parse in memory. Chosen supplies
 * settings whose fields all differ from the defaults, so a lost or unreset value shows up in the
 * comparison. The last cases make writing and reading fail and check what remains on disk and in
 * memory.
 */
#include "model/extras_file.h"

#include <gtest/gtest.h>

#include "common/os.h"
#include "support/temp_folder.h"

namespace {

class ExtrasFileTest : public ::testing::Test {
  protected:
    // Loads the bytes into fresh settings. It uses EXPECT_TRUE because an ASSERT macro cannot
    // stand in a function that returns a value.
    ExtraSettings Loaded(const std::string& bytes) {
        WriteBytes(path, bytes);
        ExtraSettings extras;
        EXPECT_TRUE(ExtrasFile::Load(path, extras));
        return extras;
    }

    TempFolder folder;
    std::string path = ExtrasFile::Path(ProgramFolders(folder.Path()));
};

ExtraSettings Chosen() {
    ExtraSettings extras;
    extras.shownCountries = std::vector<int32_t>{7, 10, 2};
    extras.minimumImportance = 3;
    extras.muteUntil = 4102444800;  // past 2038 and the low 32 bits
    extras.clockOffsetMs = -1520;
    extras.indicatorDataArrivedAt = 1767571200;
    return extras;
}

TEST_F(ExtrasFileTest, LiesInTheSettingFolder) {
    EXPECT_EQ(path, ProgramFolders(folder.Path()).Root() + "setting\\tklextras.ini");
}

TEST_F(ExtrasFileTest, RoundTripsEveryValueAsKeyValueLines) {
    ASSERT_TRUE(ExtrasFile::Save(path, Chosen()));
    EXPECT_EQ(ReadBytes(path),
              "shownCountries=7,10,2\r\n"
              "minimumImportance=3\r\n"
              "muteUntil=4102444800\r\n"
              "clockOffsetMs=-1520\r\n"
              "indicatorDataArrivedAt=1767571200\r\n");
    ExtraSettings loaded;
    ASSERT_TRUE(ExtrasFile::Load(path, loaded));
    EXPECT_EQ(loaded, Chosen());

    // An empty list shows no country, an unset one shows every country. The empty list must
    // therefore leave a line in the file, since an absent key loads as unset.
    ExtraSettings noCountries = Chosen();
    noCountries.shownCountries = std::vector<int32_t>{};  // the user unticked every one
    ASSERT_TRUE(ExtrasFile::Save(path, noCountries));
    ASSERT_TRUE(ExtrasFile::Load(path, loaded));
    EXPECT_EQ(loaded, noCountries);
}

TEST_F(ExtrasFileTest, AMissingFileOrKeyGivesTheDefaults) {
    // Starting from Chosen() proves that Load clears old values when there is no file, and that an
    // absent file still counts as success.
    ExtraSettings extras = Chosen();
    EXPECT_TRUE(ExtrasFile::Load(path, extras));
    EXPECT_EQ(extras, ExtraSettings());
    EXPECT_FALSE(extras.shownCountries.has_value());  // every country
    EXPECT_EQ(extras.minimumImportance, 1);
    EXPECT_EQ(extras.muteUntil, 0);
    EXPECT_FALSE(extras.clockOffsetMs.has_value());
    EXPECT_EQ(extras.indicatorDataArrivedAt, 0);

    EXPECT_EQ(Loaded("muteUntil=5\r\n"), [] {
        ExtraSettings onlyMute;
        onlyMute.muteUntil = 5;
        return onlyMute;
    }());
}

TEST(ExtrasFileParse, ABadValueFallsBackForItsKeyAlone) {
    using FallBack = void (*)(ExtraSettings&);
    const FallBack allCountries = [](ExtraSettings& e) { e.shownCountries.reset(); };
    const FallBack lowestImportance = [](ExtraSettings& e) { e.minimumImportance = 1; };
    const FallBack notMuted = [](ExtraSettings& e) { e.muteUntil = 0; };
    const FallBack noOffset = [](ExtraSettings& e) { e.clockOffsetMs.reset(); };
    const FallBack neverArrived = [](ExtraSettings& e) { e.indicatorDataArrivedAt = 0; };
    // One bad item drops the whole list: 7,x,2 gives no filter, not 7 and 2. An importance of 0 or
    // 11 is refused rather than clamped, 99999999999 does not fit int32_t, and the times here
    // refuse a sign, while clockOffsetMs may be negative as in Chosen().
    const struct {
        const char* line;
        FallBack fallBack;
    } cases[] = {
        {"shownCountries=7,x,2", allCountries},
        {"shownCountries=,7", allCountries},
        {"shownCountries=7;10", allCountries},
        {"shownCountries=99999999999", allCountries},
        {"minimumImportance=0", lowestImportance},
        {"minimumImportance=11", lowestImportance},
        {"minimumImportance=3.5", lowestImportance},
        {"minimumImportance=", lowestImportance},
        {"muteUntil=-1", notMuted},
        {"muteUntil=12abc", notMuted},
        {"muteUntil=99999999999999999999", notMuted},
        {"clockOffsetMs=1.5", noOffset},
        {"clockOffsetMs=", noOffset},
        {"indicatorDataArrivedAt=-5", neverArrived},
        {"indicatorDataArrivedAt=+5", neverArrived},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string line = c.line;
        // Keeps the equals sign, so muteUntil=-1 yields muteUntil= and replaces just that key's
        // line.
        const std::string keyAndEquals = line.substr(0, line.find('=') + 1);
        // Every other key as chosen, the bad line in place of its key's.
        std::string text;
        for (const std::string& chosen : files::SplitLines(ExtrasFile::Format(Chosen()))) {
            text += (chosen.starts_with(keyAndEquals) ? line : chosen) + "\n";
        }
        ExtraSettings expected = Chosen();
        c.fallBack(expected);
        EXPECT_EQ(ExtrasFile::Parse(text), expected);
    }
}

TEST_F(ExtrasFileTest, GarbageLinesAreSkippedAndBlanksIgnored) {
    const ExtraSettings loaded = Loaded(
        "\r\n"
        "garbage without an equals sign\r\n"
        "; a comment=with an equals sign\r\n"
        "# another=one\r\n"
        "=no key\r\n"
        "あいう\r\n"
        "  shownCountries =  7 , 10  \r\n"
        "minimumImportance=4\r\n"
        "minimumImportance=2\r\n"  // only the first line of a key counts
        "muteUntil=77");           // no line end: edited by hand
    ExtraSettings expected;
    expected.shownCountries = std::vector<int32_t>{7, 10};
    expected.minimumImportance = 4;
    expected.muteUntil = 77;
    EXPECT_EQ(loaded, expected);
}

TEST_F(ExtrasFileTest, KeysOfALaterVersionSurviveASave) {
    ExtraSettings extras = Loaded(
        "futureLayout=compact,dark\r\n"
        "minimumImportance=2\r\n"
        "futureNote=指標=重要\r\n");
    EXPECT_EQ(extras.minimumImportance, 2);
    extras.minimumImportance = 5;
    ASSERT_TRUE(ExtrasFile::Save(path, extras));
    // Known keys come first, then the unknown ones in the order they were read. The unset
    // shownCountries and clockOffsetMs get no line, while the plain numbers are written even at 0.
    // futureNote keeps its second equals sign because the key ends at the first.
    EXPECT_EQ(ReadBytes(path),
              "minimumImportance=5\r\n"
              "muteUntil=0\r\n"
              "indicatorDataArrivedAt=0\r\n"
              "futureLayout=compact,dark\r\n"
              "futureNote=指標=重要\r\n");
}

TEST_F(ExtrasFileTest, AFileThatCannotBeWrittenIsLeftAsItWas) {
    ASSERT_TRUE(ExtrasFile::Save(path, Chosen()));
    const std::string before = ReadBytes(path);
    ExtraSettings changed = Chosen();
    changed.muteUntil = 0;

    os::testing::InjectWriteFault(os::testing::WriteFault::DiskFull, 10);
    EXPECT_FALSE(ExtrasFile::Save(path, changed));
    // The fault is switched off before anything else writes; the EXPECT above does not end the
    // test on failure, so this reset is still reached.
    os::testing::InjectWriteFault(os::testing::WriteFault::None, 0);
    EXPECT_EQ(ReadBytes(path), before);

    // A folder that cannot take the file: its name is taken by a file.
    const std::string blocked = folder.File("blocked");
    WriteBytes(blocked, "x");
    EXPECT_FALSE(ExtrasFile::Save(blocked + "\\tklextras.ini", changed));
    EXPECT_EQ(ReadBytes(blocked), "x");
}

TEST_F(ExtrasFileTest, AFileThatCannotBeReadIsTold) {
    // A folder in the file's place cannot be read as one.
    ASSERT_TRUE(os::MakeFolder(path));
    ExtraSettings extras = Chosen();
    // Unlike an absent file, an unreadable one returns false, yet the settings are still reset to
    // the defaults.
    EXPECT_FALSE(ExtrasFile::Load(path, extras));
    EXPECT_EQ(extras, ExtraSettings());
}

}  // namespace
