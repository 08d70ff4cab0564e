/*
 * Checks the text made from stored signals and the file it is written to. SignalCopyText picks the
 * newest records, drops each one's leading fields and joins them oldest first. SignalCopyFile
 * writes that text with CR LF line ends into the terminal's files folder, provided the adviser
 * state allows it and the folder exists. The helpers build feed lines and the lines expected from
 * them, so both sides follow one pattern.
 */
#include "mt4/signal_copy_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

// A feed line for signal `number` (its key too); `tail` follows the time field.
std::string FeedLine(int number, const std::string& tail = ",x,y,z") {
    // The number doubles as the seconds of the time, padded to two digits, so numbers have to stay
    // below 60 to give a real time.
    const std::string n = std::to_string(number);
    return n + "," + n + "," + n + ",#" + n +
           ",USDJPY,N,B,150.25,150.5,150.0,p,2026.01.15 09:30:" + (number < 10 ? "0" : "") + n +
           tail;
}

// A feed line whose record has only a few fields: too short to copy.
std::string ShortFeedLine(int number) {
    const std::string n = std::to_string(number);
    return n + "," + n + "," + n + ",#" + n + ",USDJPY,C";
}

// What the file holds for signal `number` written from FeedLine.
std::string CopiedLine(int number, const std::string& tail = ",x,y,z") {
    // The first three fields are the number itself, each followed by a comma, and are not copied.
    // For signal 12 that is 3 * 2 + 3 = 9 characters, so the line starts at "#12,".
    return FeedLine(number, tail).substr(3 * std::to_string(number).size() + 3);
}

SignalStore StoreOf(const std::vector<std::string>& lines) {
    SignalStore store;
    store.AddFeedLines(lines);
    return store;
}

TEST(SignalCopyText, HoldsTheNewestTwentyOneRecordsOldestFirst) {
    std::vector<std::string> lines;
    for (int number = 1; number <= 30; ++number) {
        lines.push_back(FeedLine(number));
    }
    std::string expected;
    // Signals 10 to 30 are the newest twenty-one of the thirty.
    for (int number = 10; number <= 30; ++number) {
        expected += CopiedLine(number) + "\n";
    }
    EXPECT_EQ(mt4::SignalCopyText(StoreOf(lines)), expected);
}

TEST(SignalCopyText, ShortRecordsLeaveGapsThatOlderRecordsDoNotFill) {
    std::vector<std::string> lines;
    for (int number = 1; number <= 30; ++number) {
        // All three short records lie among the newest twenty-one, 10 to 30. They take up places
        // without giving a line, so 18 lines remain and the first is still signal 10, not an older
        // one.
        const bool isShort = number == 12 || number == 20 || number == 29;
        lines.push_back(isShort ? ShortFeedLine(number) : FeedLine(number));
    }
    const std::string text = mt4::SignalCopyText(StoreOf(lines));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 18);
    EXPECT_EQ(text.substr(0, text.find('\n')), CopiedLine(10));
    EXPECT_EQ(text.find("#12,"), std::string::npos);
}

TEST(SignalCopyText, TrailingEmptyFieldsAreDropped) {
    const struct {
        std::string tail;
        std::string line;
    } cases[] = {
        {",,,", CopiedLine(5, "")},     // ends with the time
        {",x,,", CopiedLine(5, ",x")},  // only the empty ones at the end
        {"", CopiedLine(5, "")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mt4::SignalCopyText(StoreOf({FeedLine(5, c.tail)})), c.line + "\n") << c.tail;
    }
    // An empty store gives an empty text, without even a line end.
    EXPECT_EQ(mt4::SignalCopyText(SignalStore()), "");
}

class SignalCopyFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The writer does not create this folder, so it has to be there before a test writes.
        std::filesystem::create_directories(std::filesystem::path(temp.Path()) / "MQL4" / "Files");
        // An origin and a data folder joined by '|'. The file belongs under the part after the
        // bar, here the temporary folder.
        settings.signalTerminalFolder = "C:\\Program Files\\MT4|" + temp.Path();
        path = temp.Path() + "MQL4/Files/ZRGCOPY.csv";
    }

    TempFolder temp;
    Settings settings;
    std::string path;
    mt4::SignalAdviserState adviserState = mt4::kSignalAdviserOk;
    // The second signal ends in empty fields, so the file test also sees them dropped.
    SignalStore signals = StoreOf({FeedLine(1), FeedLine(2, ",,,")});
};

TEST_F(SignalCopyFileTest, WritesCrLfLinesIntoTheFilesFolderOfTheTerminalRoot) {
    mt4::SignalCopyFile(settings, adviserState).WriteSignalCopyFile(signals);
    // The line ends, a bare line feed in the text, become CR LF in the file.
    EXPECT_EQ(ReadBytes(path), CopiedLine(1) + "\r\n" + CopiedLine(2, "") + "\r\n");
    EXPECT_EQ(mt4::SignalCopyPath(settings.signalTerminalFolder),
              temp.Path() + "MQL4\\Files\\ZRGCOPY.csv");
}

TEST_F(SignalCopyFileTest, WritesNothingUnlessTheAdviserIsInPlace) {
    // Known content shows the difference between a file left alone and one rewritten or emptied.
    WriteBytes(path, "earlier content");
    for (const mt4::SignalAdviserState state :
         {mt4::kSignalAdviserMissing, mt4::kSignalAdviserDiffers}) {
        adviserState = state;
        mt4::SignalCopyFile(settings, adviserState).WriteSignalCopyFile(signals);
        EXPECT_EQ(ReadBytes(path), "earlier content");
    }
    adviserState = mt4::kSignalAdviserOk;
    mt4::SignalCopyFile(settings, adviserState).WriteSignalCopyFile(signals);
    // The same call with the good state does write, so the state was what held it back above.
    EXPECT_NE(ReadBytes(path), "earlier content");
}

TEST_F(SignalCopyFileTest, AMissingFilesFolderIsNotCreated) {
    std::filesystem::remove_all(std::filesystem::path(temp.Path()) / "MQL4" / "Files");
    mt4::SignalCopyFile(settings, adviserState).WriteSignalCopyFile(signals);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(temp.Path()) / "MQL4" / "Files"));
}

}  // namespace
