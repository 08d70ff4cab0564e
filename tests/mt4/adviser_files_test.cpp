#include "mt4/adviser_files.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "common/os.h"
#include "mt4/adviser_digest.h"
#include "support/temp_folder.h"

namespace {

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
    EXPECT_NE(mt4::DigestOfBytes(file + "x"), mt4::DigestOfBytes(file));
    EXPECT_EQ(mt4::DigestOfBytes(""), "");
}

TEST(AdviserDigest, StartsWithTheCountedSizeInHexAndItsLength) {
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

class AdviserFolders : public ::testing::Test {
  protected:
    void SetUp() override {
        program = temp.Path() + "program\\";
        std::filesystem::create_directories(Native(program));
        for (const char* name : {"diru.dll", "DIRU.ex4", "DIRU_TT.ex4", "VUVO.zo4", "DIRU.mq4",
                                 "DIRU_TT.mq4", "VUVO.mq4"}) {
            WriteBytes(Native(program + name), Bytes(4200, name[1]));
        }
        digests = {mt4::FileDigest(program + "diru.dll"), mt4::FileDigest(program + "DIRU.ex4"),
                   mt4::FileDigest(program + "DIRU_TT.ex4"), mt4::FileDigest(program + "VUVO.zo4")};
        shipped = {digests[0], digests[1], digests[2], digests[3]};
    }

    // A data folder of the newer layout (with "MQL4") or the older one, with its folders.
    std::string MakeTerminal(const std::string& name, bool newer) {
        const std::string data = temp.Path() + name;
        const std::string base = newer ? data + "\\MQL4" : data;
        for (const char* folder : {"\\experts\\", "\\Files\\"}) {
            std::filesystem::create_directories(Native(base + folder));
        }
        std::filesystem::create_directories(
            Native(base + (newer ? "\\libraries\\" : "\\experts\\libraries\\")));
        return data;
    }

    static std::string Native(std::string path) {
        for (char& c : path) {
            c = c == '\\' ? static_cast<char>(std::filesystem::path::preferred_separator) : c;
        }
        return path;
    }

    TempFolder temp;
    std::string program;
    std::array<std::string, 4> digests;  // the texts `shipped` views
    mt4::ShippedDigests shipped;
};

TEST_F(AdviserFolders, TargetsFollowTheLayoutOfTheDataFolder) {
    const std::string newer = MakeTerminal("newer", true);
    const std::string older = MakeTerminal("older", false);
    const mt4::AdviserTargets inNewer = mt4::TargetsOf(newer);
    EXPECT_EQ(inNewer.library, newer + "\\MQL4\\libraries\\diru.dll");
    EXPECT_EQ(inNewer.adviser, newer + "\\MQL4\\experts\\DIRU.ex4");
    EXPECT_EQ(inNewer.adviserTt, newer + "\\MQL4\\experts\\DIRU_TT.ex4");
    const mt4::AdviserTargets inOlder = mt4::TargetsOf(older + "\\");
    EXPECT_EQ(inOlder.library, older + "\\experts\\libraries\\diru.dll");
    EXPECT_EQ(inOlder.adviser, older + "\\experts\\DIRU.ex4");
    EXPECT_EQ(inOlder.adviserTt, older + "\\experts\\DIRU_TT.ex4");
    EXPECT_EQ(mt4::TargetsOf("").library, "");
}

TEST_F(AdviserFolders, SetupFromAnOriginEntryInstallsIntoTheDataFolderAndChecksCorrect) {
    const std::string data = MakeTerminal("data", true);
    const std::string installation = MakeTerminal("installation", true);
    mt4::InstallAdvisers(installation + "|" + data, program);

    EXPECT_EQ(mt4::CheckAdviserFolder(mt4::TargetsOf(data), shipped),
              mt4::AdviserFolderState::Correct);
    EXPECT_EQ(mt4::CheckAdviserFolder(mt4::TargetsOf(installation), shipped),
              mt4::AdviserFolderState::LibraryMissing);
    // The sources go beside the compiled experts, for the terminal to compile.
    EXPECT_EQ(ReadBytes(data + "/MQL4/experts/DIRU.mq4"), ReadBytes(program + "DIRU.mq4"));
    EXPECT_EQ(ReadBytes(data + "/MQL4/experts/DIRU_TT.mq4"), ReadBytes(program + "DIRU_TT.mq4"));
}

TEST_F(AdviserFolders, TheCheckReportsTheFirstFileThatIsMissingOrDiffers) {
    const std::string data = MakeTerminal("older", false);
    mt4::InstallAdvisers(data, program);
    const mt4::AdviserTargets targets = mt4::TargetsOf(data);
    ASSERT_EQ(mt4::CheckAdviserFolder(targets, shipped), mt4::AdviserFolderState::Correct);

    const std::string library = ReadBytes(targets.library);
    std::string lastByteChanged = library;
    lastByteChanged.back() ^= 1;
    WriteBytes(targets.library, lastByteChanged);
    EXPECT_EQ(mt4::CheckAdviserFolder(targets, shipped), mt4::AdviserFolderState::Correct);

    WriteBytes(targets.library, library + "longer");
    EXPECT_EQ(mt4::CheckAdviserFolder(targets, shipped), mt4::AdviserFolderState::LibraryDiffers);
    WriteBytes(targets.library, library);

    WriteBytes(targets.adviserTt, "");
    EXPECT_EQ(mt4::CheckAdviserFolder(targets, shipped), mt4::AdviserFolderState::AdviserTtDiffers);
    os::RemoveFile(targets.adviser);
    WriteBytes(targets.library, "whatever the library holds");
    EXPECT_EQ(mt4::CheckAdviserFolder(targets, shipped), mt4::AdviserFolderState::AdviserMissing);
    EXPECT_EQ(mt4::StatusText(mt4::CheckAdviserFolder(targets, shipped)),
              "EX4ファイルが存在しません。");

    // A file the package does not hold never checks as correct.
    mt4::InstallAdvisers(data, program);
    mt4::ShippedDigests withoutTt = shipped;
    withoutTt.adviserTt = "";
    EXPECT_EQ(mt4::CheckAdviserFolder(targets, withoutTt),
              mt4::AdviserFolderState::AdviserTtDiffers);
}

TEST_F(AdviserFolders, AFolderWithoutItsLibrariesFolderGetsOnlyTheExperts) {
    const std::string data = temp.Path() + "bare";
    std::filesystem::create_directories(Native(data + "\\experts"));
    mt4::InstallAdvisers(data, program);
    EXPECT_EQ(mt4::CheckAdviserFolder(mt4::TargetsOf(data), shipped),
              mt4::AdviserFolderState::LibraryMissing);
    EXPECT_EQ(ReadBytes(data + "/experts/DIRU.ex4"), ReadBytes(program + "DIRU.ex4"));
}

TEST_F(AdviserFolders, TheSignalAdviserGoesToTheExpertsFolderOfEitherLayout) {
    for (const bool newer : {true, false}) {
        const std::string data = MakeTerminal(newer ? "s-newer" : "s-older", newer);
        EXPECT_EQ(mt4::CheckSignalAdviser(data, shipped.signalAdviser), mt4::kSignalAdviserMissing);
        mt4::InstallSignalAdviser(data, program);
        const std::string experts = newer ? data + "/MQL4/experts/" : data + "/experts/";
        EXPECT_EQ(ReadBytes(experts + "VUVO.zo4"), ReadBytes(program + "VUVO.zo4"));
        EXPECT_EQ(ReadBytes(experts + "VUVO.mq4"), ReadBytes(program + "VUVO.mq4"));
        EXPECT_EQ(mt4::CheckSignalAdviser("C:\\elsewhere|" + data, shipped.signalAdviser),
                  mt4::kSignalAdviserOk);
        WriteBytes(experts + "VUVO.zo4", "not the shipped file");
        EXPECT_EQ(mt4::CheckSignalAdviser(data, shipped.signalAdviser), mt4::kSignalAdviserDiffers);
    }
    EXPECT_EQ(mt4::CheckSignalAdviser("", shipped.signalAdviser), mt4::kSignalAdviserMissing);
    EXPECT_EQ(mt4::SignalAdviserStatusText(mt4::kSignalAdviserOk), "状態は正常です。");
}

}  // namespace
