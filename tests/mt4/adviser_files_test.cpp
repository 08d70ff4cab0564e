/*
 * Checks how the adviser files travel from the program folder into a terminal's data folder and
 * how the copies are judged afterwards. ReadSetupFiles reads the files of one setup and names the
 * first damaged one; InstallIntoTerminal then writes them, and CheckAdviserFolder or
 * CheckSignalAdviser compares the result with the shipped digests. The first tests cover
 * DigestOfBytes alone and prove that two helpers alter a file without changing that digest. The
 * AdviserFolders tests reuse those helpers, so the folder checks have to notice changes that
 * DigestOfBytes does not show.
 */
#include "mt4/adviser_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/os.h"
#include "fake_package.h"
#include "mt4/adviser_digest.h"
#include "support/temp_folder.h"

namespace {

// Builds repeatable content in which neighbours differ by 7, modulo 256, so swapping two nearby
// bytes really changes the file.
std::string Bytes(size_t size, char seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(seed + i * 7);
    }
    return bytes;
}

TEST(AdviserDigest, TellsFilesApartByEveryByteButTheLast) {
    const std::string file = Bytes(5000, 'a');
    std::string lastByteChanged = file;
    lastByteChanged.back() ^= 0x5A;
    std::string firstByteChanged = file;
    firstByteChanged.front() ^= 0x01;
    std::string swapped = file;
    std::swap(swapped[0], swapped[1]);  // moves bytes between accumulators

    EXPECT_EQ(mt4::DigestOfBytes(file), mt4::DigestOfBytes(std::string(file)));
    EXPECT_EQ(mt4::DigestOfBytes(lastByteChanged), mt4::DigestOfBytes(file));
    EXPECT_NE(mt4::DigestOfBytes(firstByteChanged), mt4::DigestOfBytes(file));
    EXPECT_NE(mt4::DigestOfBytes(swapped), mt4::DigestOfBytes(file));
    // Appending a byte changes the counted size, and the former last byte now takes part as well.
    EXPECT_NE(mt4::DigestOfBytes(file + "x"), mt4::DigestOfBytes(file));
    EXPECT_EQ(mt4::DigestOfBytes(""), "");
}

TEST(AdviserDigest, StartsWithTheCountedSizeInHexAndItsLength) {
    // The prefix is the number of hex digits, then the size less one in hex: 0x10001 bytes count
    // as 0x10000, five digits, hence 510000. Fifteen characters follow it, which gives 6 + 15 =
    // 21. A single byte counts as 0 and gives 10.
    const struct {
        size_t size;
        std::string prefix;
        size_t length;
    } cases[] = {
        {1, "10", 2 + mt4::kDigestAccumulators},
        {0xFFFF + 1, "4FFFF", 20},
        {0x10000 + 1, "510000", 21},  // a shipped file of 64 KiB and more gives 21 characters
        {0xFFFFF + 1, "5FFFFF", 21},
        {0x100000 + 1, "6100000", 22},
    };
    for (const auto& c : cases) {
        const std::string digest = mt4::DigestOfBytes(Bytes(c.size, 'q'));
        EXPECT_EQ(digest.substr(0, c.prefix.size()), c.prefix) << c.size;
        EXPECT_EQ(digest.size(), c.length) << c.size;
    }
}

// Copies of a file that keep its weak digest: same size, same sums in every accumulator.
std::string SwappedWithinAnAccumulator(std::string bytes) {
    // Bytes kDigestAccumulators apart go to the same accumulator, so its sum does not move. The
    // input must be longer than kDigestAccumulators + 3 bytes, or the second index runs past its
    // end.
    std::swap(bytes[3], bytes[3 + mt4::kDigestAccumulators]);
    return bytes;
}
// Flips the lowest bit of the one byte the digest leaves out. The input must not be empty, since
// back() needs a last byte.
std::string LastByteChanged(std::string bytes) {
    bytes.back() ^= 1;
    return bytes;
}

// The folder tests rest on this: if DigestOfBytes could tell these changes apart, a check that
// used it alone would pass them too.
TEST(AdviserDigest, TheForgeriesOfTheseTestsKeepTheWeakDigest) {
    const std::string file = Bytes(5000, 'a');
    for (const std::string& forged : {SwappedWithinAnAccumulator(file), LastByteChanged(file)}) {
        EXPECT_NE(forged, file);
        EXPECT_EQ(mt4::DigestOfBytes(forged), mt4::DigestOfBytes(file));
    }
}

class AdviserFolders : public ::testing::Test {
  protected:
    // A data folder of the newer layout (with "MQL4") or the older one, with its folders.
    std::string MakeTerminal(const std::string& name, bool newer) {
        const std::string data = temp.Path() + name;
        const std::string base = newer ? data + "\\MQL4" : data;
        for (const char* folder : {"\\experts\\", "\\Files\\"}) {
            std::filesystem::create_directories(Native(base + folder));
        }
        // The libraries folder lies beside experts in the newer layout and inside it in the older
        // one. It must exist beforehand, because setup leaves the library out when it does not.
        std::filesystem::create_directories(
            Native(base + (newer ? "\\libraries\\" : "\\experts\\libraries\\")));
        return data;
    }

    // What the setup button of `setup`'s dialog does with one folder entry once the program
    // folder was found sound.
    void Setup(const std::string& entry, mt4::AdviserSetup setup,
               const mt4::ShippedDigests& digests) {
        // Damage is looked for before anything is written to the terminal. A failed ASSERT ends
        // this helper only; the calling test goes on to its own checks.
        const mt4::SetupFiles setupFiles = mt4::ReadSetupFiles(program, setup, digests);
        ASSERT_EQ(setupFiles.damaged, "");
        mt4::InstallIntoTerminal(entry, setupFiles);
    }
    void Setup(const std::string& entry, mt4::AdviserSetup setup) {
        Setup(entry, setup, package.Shipped());
    }

    // The names of the files in the folder and every folder below it, sorted.
    static std::vector<std::string> FilesBelow(const std::string& folder) {
        // Names come without their folders, so this tells which files exist, not where. Directory
        // iteration has no fixed order; sorting by byte value gives one and puts diru.dll after
        // the upper-case names, as the expected lists have it.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Native(folder))) {
            if (entry.is_regular_file()) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Turns backslashes into the separator of the platform, since std::filesystem takes them as
    // ordinary characters where that separator is a slash.
    static std::string Native(std::string path) {
        for (char& c : path) {
            c = c == '\\' ? static_cast<char>(std::filesystem::path::preferred_separator) : c;
        }
        return path;
    }

    static std::string MadeFolder(const std::string& folder) {
        std::filesystem::create_directories(Native(folder));
        return folder;
    }

    // These members depend on their order: program needs temp, package is built on the folder that
    // program created, and shipped refers to what package returns. Moving one up would use a
    // member before it is constructed.
    TempFolder temp;
    std::string program = MadeFolder(temp.Path() + "program\\");
    FakePackage package{program};
    const mt4::ShippedDigests& shipped = package.Shipped();
};

TEST_F(AdviserFolders, TargetsFollowTheLayoutOfTheDataFolder) {
    const std::string newer = MakeTerminal("newer", true);
    const std::string older = MakeTerminal("older", false);
    const mt4::AdviserTargets inNewer = mt4::TargetsOf(newer);
    EXPECT_EQ(inNewer.library, newer + "\\MQL4\\libraries\\diru.dll");
    EXPECT_EQ(inNewer.adviser, newer + "\\MQL4\\experts\\DIRU.ex4");
    EXPECT_EQ(inNewer.adviserTt, newer + "\\MQL4\\experts\\DIRU_TT.ex4");
    // A trailing backslash on the folder must not appear twice in the targets.
    const mt4::AdviserTargets inOlder = mt4::TargetsOf(older + "\\");
    EXPECT_EQ(inOlder.library, older + "\\experts\\libraries\\diru.dll");
    EXPECT_EQ(inOlder.adviser, older + "\\experts\\DIRU.ex4");
    EXPECT_EQ(inOlder.adviserTt, older + "\\experts\\DIRU_TT.ex4");
    EXPECT_EQ(mt4::TargetsOf("").library, "");
}

TEST_F(AdviserFolders, SetupFromAnOriginEntryInstallsIntoTheDataFolderAndChecksCorrect) {
    const std::string data = MakeTerminal("data", true);
    const std::string installation = MakeTerminal("installation", true);
    // Of an entry with a bar, the part after it is the data folder that gets the files. The part
    // before it stays untouched, which the LibraryMissing check below shows.
    Setup(installation + "|" + data, mt4::AdviserSetup::AutoTrade);

    EXPECT_EQ(mt4::CheckAdviserFolder(mt4::TargetsOf(data), shipped),
              mt4::AdviserFolderState::Correct);
    EXPECT_EQ(mt4::CheckAdviserFolder(mt4::TargetsOf(installation), shipped),
              mt4::AdviserFolderState::LibraryMissing);
    // The sources go beside the compiled experts, for the terminal to compile; the signal
    // adviser belongs to the other setup.
    EXPECT_EQ(ReadBytes(data + "/MQL4/experts/DIRU.mq4"), ReadBytes(program + "DIRU.mq4"));
    EXPECT_EQ(ReadBytes(data + "/MQL4/experts/DIRU_TT.mq4"), ReadBytes(program + "DIRU_TT.mq4"));
    EXPECT_EQ(FilesBelow(data), (std::vector<std::string>{"DIRU.ex4", "DIRU.mq4", "DIRU_TT.ex4",
                                                          "DIRU_TT.mq4", "diru.dll"}));
}

TEST_F(AdviserFolders, TheCheckReportsTheFirstFileThatIsMissingOrDiffers) {
    const std::string data = MakeTerminal("older", false);
    Setup(data, mt4::AdviserSetup::AutoTrade);
    const mt4::AdviserTargets targets = mt4::TargetsOf(data);
    ASSERT_EQ(mt4::CheckAdviserFolder(targets, shipped), mt4::AdviserFolderState::Correct);

    const std::string library = ReadBytes(targets.library);
    WriteBytes(targets.library, library + "longer");
    EXPECT_EQ(mt4::CheckAdviserFolder(targets, shipped), mt4::AdviserFolderState::LibraryDiffers);
    WriteBytes(targets.library, library);

    // The library was put back first; otherwise it would be reported instead of the emptied
    // expert.
    WriteBytes(targets.adviserTt, "");
    EXPECT_EQ(mt4::CheckAdviserFolder(targets, shipped), mt4::AdviserFolderState::AdviserTtDiffers);
    os::RemoveFile(targets.adviser);
    WriteBytes(targets.library, "whatever the library holds");
    // Now the library and DIRU_TT.ex4 both differ and DIRU.ex4 is absent. The answer is
    // AdviserMissing, so an absent expert is reported ahead of a library with the wrong content.
    EXPECT_EQ(mt4::CheckAdviserFolder(targets, shipped), mt4::AdviserFolderState::AdviserMissing);
    EXPECT_EQ(mt4::StatusText(mt4::CheckAdviserFolder(targets, shipped)),
              "EX4ファイルが存在しません。");

    // A file the package does not hold never checks as correct.
    Setup(data, mt4::AdviserSetup::AutoTrade);
    // Setup has just put the three files right, so the result comes solely from the digest that
    // Without leaves out.
    EXPECT_EQ(mt4::CheckAdviserFolder(targets, package.Without(&mt4::ShippedDigests::adviserTt)),
              mt4::AdviserFolderState::AdviserTtDiffers);
}

TEST_F(AdviserFolders, ACopyForgedToKeepTheWeakDigestReadsAsIncorrect) {
    const std::string data = MakeTerminal("forged", true);
    Setup(data, mt4::AdviserSetup::AutoTrade);
    Setup(data, mt4::AdviserSetup::SignalCopy);
    const mt4::AdviserTargets targets = mt4::TargetsOf(data);
    // Both checks the dialogs show for this terminal.
    const auto states = [&] {
        return std::string(mt4::StatusText(mt4::CheckAdviserFolder(targets, shipped))) + " / " +
               std::string(mt4::SignalAdviserStatusText(
                   mt4::CheckSignalAdviser(data, shipped.signalAdviser)));
    };
    // The two texts for a correct state are not the same: the signal one ends in a full stop, the
    // other has none.
    ASSERT_EQ(states(), "状態は正常です / 状態は正常です。");

    const struct {
        std::string path;
        std::string states;
    } cases[] = {
        {targets.library, "DLLファイルが正しくありません。 / 状態は正常です。"},
        {targets.adviser, "EX4ファイルが正しくありません。 / 状態は正常です。"},
        {targets.adviserTt, "EX4ファイル(TT)が正しくありません。 / 状態は正常です。"},
        {mt4::SignalAdviserTarget(data),
         "状態は正常です / VUVO.zo4ファイル内容が正しくありません。"},
    };
    // Each copy is altered and then put back, so one file at a time is wrong and the text of the
    // other check must stay correct.
    for (const auto& forge : {SwappedWithinAnAccumulator, LastByteChanged}) {
        for (const auto& c : cases) {
            const std::string shippedBytes = ReadBytes(c.path);
            WriteBytes(c.path, forge(shippedBytes));
            EXPECT_EQ(states(), c.states) << c.path;
            WriteBytes(c.path, shippedBytes);
        }
    }
}

TEST_F(AdviserFolders, ADamagedProgramFolderIsNamedAndNothingGoesIntoAnyTerminal) {
    enum class Damage { Removed, Forged, LastByteChanged };
    // The order in damaged is not the order of checking: with DIRU.mq4 removed and DIRU_TT.ex4
    // forged, DIRU_TT.ex4 is named, so that compiled expert is looked at before the source. Damage
    // to files of the other setup must not stop this one.
    const struct {
        const char* what;
        mt4::AdviserSetup setup;
        std::vector<std::pair<std::string, Damage>> damaged;
        std::string_view named;  // empty: the setup copies its files
    } cases[] = {
        {"compiled expert forged",
         mt4::AdviserSetup::AutoTrade,
         {{"DIRU.ex4", Damage::Forged}},
         "DIRU.ex4"},
        {"shipped library missing",
         mt4::AdviserSetup::AutoTrade,
         {{"diru.dll", Damage::Removed}},
         "diru.dll"},
        {"source changed in its last byte",
         mt4::AdviserSetup::AutoTrade,
         {{"DIRU_TT.mq4", Damage::LastByteChanged}},
         "DIRU_TT.mq4"},
        {"the first of two damaged files is named",
         mt4::AdviserSetup::AutoTrade,
         {{"DIRU.mq4", Damage::Removed}, {"DIRU_TT.ex4", Damage::Forged}},
         "DIRU_TT.ex4"},
        {"signal adviser forged",
         mt4::AdviserSetup::SignalCopy,
         {{"VUVO.zo4", Damage::Forged}},
         "VUVO.zo4"},
        {"signal adviser's source missing",
         mt4::AdviserSetup::SignalCopy,
         {{"VUVO.mq4", Damage::Removed}},
         "VUVO.mq4"},
        {"damage to the other setup's files",
         mt4::AdviserSetup::SignalCopy,
         {{"diru.dll", Damage::Forged}, {"DIRU.mq4", Damage::Removed}},
         ""},
        {"all correct", mt4::AdviserSetup::AutoTrade, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, since files installed by an earlier one would spoil the
        // comparison with expected.
        TempFolder terminals;
        const std::string newer = terminals.Path() + "newer";
        const std::string older = terminals.Path() + "older";
        MadeFolder(newer + "\\MQL4\\experts\\");
        MadeFolder(newer + "\\MQL4\\libraries\\");
        MadeFolder(older + "\\experts\\libraries\\");
        const FakePackage restored(program);  // undoes the damage of the case before
        for (const auto& [name, damage] : c.damaged) {
            const std::string path = program + name;
            if (damage == Damage::Removed) {
                os::RemoveFile(path);
            } else {
                const std::string bytes = ReadBytes(path);
                WriteBytes(path, damage == Damage::Forged ? SwappedWithinAnAccumulator(bytes)
                                                          : LastByteChanged(bytes));
            }
        }

        const mt4::SetupFiles setupFiles =
            mt4::ReadSetupFiles(program, c.setup, restored.Shipped());
        EXPECT_EQ(setupFiles.damaged, c.named);
        // Installing is tried even when a file was damaged: what ReadSetupFiles returned must then
        // write nothing, whether the entry is a plain folder or has an origin before the bar.
        for (const std::string& entry : {newer, "C:\\MetaTrader 4|" + older}) {
            mt4::InstallIntoTerminal(entry, setupFiles);
        }

        std::vector<std::string> expected;
        if (c.named.empty()) {
            expected = c.setup == mt4::AdviserSetup::AutoTrade
                           ? std::vector<std::string>{"DIRU.ex4", "DIRU.mq4", "DIRU_TT.ex4",
                                                      "DIRU_TT.mq4", "diru.dll"}
                           : std::vector<std::string>{"VUVO.mq4", "VUVO.zo4"};
        }
        EXPECT_EQ(FilesBelow(newer), expected);
        EXPECT_EQ(FilesBelow(older), expected);
    }
}

TEST_F(AdviserFolders, ACompiledExpertThePackageLacksIsNotCopied) {
    const std::string data = MakeTerminal("data", false);
    os::RemoveFile(program + "DIRU.ex4");  // the build had no compiled file
    // A file of that name left in the program folder is not the package's either.
    WriteBytes(program + "VUVO.zo4", "left behind by someone");
    // With no digest for DIRU.ex4 its absence is not damage, so the ASSERT in Setup holds and
    // DIRU.mq4 is still installed. VUVO.zo4 is the reverse: the file is there, but without a
    // digest it is not copied.
    Setup(data, mt4::AdviserSetup::AutoTrade, package.Without(&mt4::ShippedDigests::adviser));
    Setup(data, mt4::AdviserSetup::SignalCopy,
          package.Without(&mt4::ShippedDigests::signalAdviser));
    EXPECT_EQ(FilesBelow(data), (std::vector<std::string>{"DIRU.mq4", "DIRU_TT.ex4", "DIRU_TT.mq4",
                                                          "VUVO.mq4", "diru.dll"}));
}

TEST_F(AdviserFolders, AFolderWithoutItsLibrariesFolderGetsOnlyTheExperts) {
    const std::string data = temp.Path() + "bare";
    // Only experts is made here. Setup must leave out the library rather than create its folder,
    // and still install the other files.
    std::filesystem::create_directories(Native(data + "\\experts"));
    Setup(data, mt4::AdviserSetup::AutoTrade);
    EXPECT_EQ(mt4::CheckAdviserFolder(mt4::TargetsOf(data), shipped),
              mt4::AdviserFolderState::LibraryMissing);
    EXPECT_EQ(ReadBytes(data + "/experts/DIRU.ex4"), ReadBytes(program + "DIRU.ex4"));
    EXPECT_EQ(FilesBelow(data),
              (std::vector<std::string>{"DIRU.ex4", "DIRU.mq4", "DIRU_TT.ex4", "DIRU_TT.mq4"}));
}

TEST_F(AdviserFolders, TheSignalAdviserGoesToTheExpertsFolderOfEitherLayout) {
    for (const bool newer : {true, false}) {
        const std::string data = MakeTerminal(newer ? "s-newer" : "s-older", newer);
        EXPECT_EQ(mt4::CheckSignalAdviser(data, shipped.signalAdviser), mt4::kSignalAdviserMissing);
        Setup(data, mt4::AdviserSetup::SignalCopy);
        const std::string experts = newer ? data + "/MQL4/experts/" : data + "/experts/";
        EXPECT_EQ(ReadBytes(experts + "VUVO.zo4"), ReadBytes(program + "VUVO.zo4"));
        EXPECT_EQ(ReadBytes(experts + "VUVO.mq4"), ReadBytes(program + "VUVO.mq4"));
        // The check, like the setup, takes the part after the bar, so both look at the same data
        // folder.
        EXPECT_EQ(mt4::CheckSignalAdviser("C:\\elsewhere|" + data, shipped.signalAdviser),
                  mt4::kSignalAdviserOk);
        WriteBytes(experts + "VUVO.zo4", "not the shipped file");
        EXPECT_EQ(mt4::CheckSignalAdviser(data, shipped.signalAdviser), mt4::kSignalAdviserDiffers);
    }
    // An empty entry reads as a missing adviser.
    EXPECT_EQ(mt4::CheckSignalAdviser("", shipped.signalAdviser), mt4::kSignalAdviserMissing);
    EXPECT_EQ(mt4::SignalAdviserStatusText(mt4::kSignalAdviserOk), "状態は正常です。");
}

}  // namespace
