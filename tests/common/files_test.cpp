/*
 * Checks line splitting, reading whole files in text and binary mode, and saving that either
 * replaces a file completely or leaves the old one. The save tests inject write faults through
 * os::testing and then look at the file on disk.
 */
#include "common/files.h"

#include <gtest/gtest.h>

#include "common/os.h"
#include "support/temp_folder.h"

namespace {

// Only text closed by a line feed is a line, so "tail" is dropped. "b\r\r" loses one carriage
// return and keeps the other.
TEST(SplitLines, DropsOneCarriageReturnAndTextAfterTheLastLineFeed) {
    const auto lines = files::SplitLines("a\r\n\nb\r\r\ntail");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "a");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "b\r");
    EXPECT_TRUE(files::SplitLines("no line feed").empty());
}

TEST(Files, TextWritesCarriageReturnLineFeedAndReadsBackLineFeeds) {
    TempFolder folder;
    const std::string path = folder.File("lines.dat");
    ASSERT_TRUE(files::WriteLines(path, {"one", "", "three"}));
    EXPECT_EQ(ReadBytes(path), "one\r\n\r\nthree\r\n");

    std::string text;
    ASSERT_TRUE(files::ReadWhole(path, text, files::Mode::Text));
    EXPECT_EQ(text, "one\n\nthree\n");
    // The same string is read into again, so reading must replace its contents, not append.
    ASSERT_TRUE(files::ReadWhole(path, text, files::Mode::Binary));
    EXPECT_EQ(text, "one\r\n\r\nthree\r\n");

    std::vector<std::string> lines;
    ASSERT_TRUE(files::ReadLines(path, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "", "three"}));
}

TEST(Files, ReadsFilesLargerThanOneBlock) {
    TempFolder folder;
    const std::string path = folder.File("big.dat");
    std::string bytes(524288 * 2 + 17, 'x');
    // Marks the first byte of the second block, so that blocks lost or put in the wrong order
    // show.
    bytes[524288] = 'y';
    WriteBytes(path, bytes);
    std::string read;
    ASSERT_TRUE(files::ReadWhole(path, read, files::Mode::Binary));
    EXPECT_EQ(read, bytes);
}

TEST(Files, MissingFileIsAFailureAndLeavesTheOutput) {
    TempFolder folder;
    std::string text = "unchanged";
    EXPECT_FALSE(files::ReadWhole(folder.File("missing.dat"), text, files::Mode::Text));
    EXPECT_EQ(text, "unchanged");
}

class AtomicSave : public ::testing::Test {
  protected:
    // An injected fault would otherwise stay set for later tests; TearDown runs even when an
    // assertion has ended the test early.
    void TearDown() override { os::testing::InjectWriteFault(os::testing::WriteFault::None, 0); }

    TempFolder folder;
    // Must stay below the folder, because members are initialized in the order of declaration.
    std::string path = folder.File("store.dat");
};

TEST_F(AtomicSave, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    ASSERT_TRUE(files::SaveAtomically(path, "old"));
    ASSERT_TRUE(files::SaveAtomically(path, "new contents"));
    EXPECT_EQ(ReadBytes(path), "new contents");
    EXPECT_FALSE(os::PathExists(path + ".tmp"));
}

TEST_F(AtomicSave, FullDiskKeepsThePreviousFile) {
    ASSERT_TRUE(files::SaveAtomically(path, "previous contents"));
    os::testing::InjectWriteFault(os::testing::WriteFault::DiskFull, 4);
    EXPECT_FALSE(files::SaveAtomically(path, "the new and longer contents"));
    EXPECT_EQ(ReadBytes(path), "previous contents");
    EXPECT_FALSE(os::PathExists(path + ".tmp"));
}

TEST_F(AtomicSave, KilledInTheMiddleOfASaveKeepsThePreviousFile) {
    ASSERT_TRUE(files::SaveAtomically(path, "previous contents"));
    // The statement runs in a child process, so the fault is not set in this one and the save
    // further down works normally. Exit code 86 distinguishes the injected crash from other ways
    // of ending.
    EXPECT_EXIT(
        {
            os::testing::InjectWriteFault(os::testing::WriteFault::Crash, 4);
            files::SaveAtomically(path, "the new and longer contents");
        },
        ::testing::ExitedWithCode(86), "");
    EXPECT_EQ(ReadBytes(path), "previous contents");
    // The next save goes through over the temporary file the killed one left.
    ASSERT_TRUE(files::SaveAtomically(path, "after restart"));
    EXPECT_EQ(ReadBytes(path), "after restart");
}

}  // namespace
