// The signal copy file of the real program against the sample data server: written by every
// poll that fetched new signals while the signal-copy expert adviser is in place, and not
// before the signal-trade dialog has put it there. Runs the program whose package holds
// stand-ins for the compiled experts, so that a correct installation exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/text.h"
#include "e2e/gadget_driver.h"
#include "e2e/ticklark_process.h"
#include "model/settings.h"
#include "res/resource.h"
#include "support/sample_server.h"

namespace {

constexpr wchar_t kSignalTradeTitle[] = L"シグナル配信自動トレード設定";

class ServerSignalCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(SampleServerPort(), 0) << "no sample server for this run";
        program.PointAtServer(SampleServerBaseUrl(), 2);
        // A terminal data folder of the newer layout, entered as the origin search gives it.
        for (const char* folder : {"MQL4\\experts", "MQL4\\Files"}) {
            std::filesystem::create_directories(terminal.Path() + folder);
        }
        Settings settings;
        settings.signalTerminalFolder = "C:\\Program Files\\MetaTrader 4|" + terminal.Path();
        WriteAcceptedSettings(program.Folder(), settings);
        copyFile = terminal.Path() + "MQL4\\Files\\ZRGCOPY.csv";
        adviser = terminal.Path() + "MQL4\\experts\\VUVO.zo4";
    }

    void TearDown() override {
        HWND gadget = FindWindowW(kDialogClass, kGadgetTitle);
        if (gadget != nullptr) {
            PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
            EXPECT_EQ(ticklark.WaitForExit(), 0);
        }
    }

    // The file's lines, each checked to be a copied signal: CR LF ended, at least nine columns,
    // no trailing comma.
    std::vector<std::string> CopiedLines() const {
        std::string bytes;
        if (!files::ReadWhole(copyFile, bytes, files::Mode::Binary)) {
            return {};
        }
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        const std::vector<std::string> lines = files::SplitLines(bytes);
        for (const std::string& line : lines) {
            EXPECT_GE(text::Count(line, ","), 8) << line;
            EXPECT_NE(line.back(), ',') << line;
        }
        return lines;
    }

    ProgramCopy program{Package::StandIns};
    TicklarkProcess ticklark{program};
    TempFolder terminal;
    std::string copyFile;
    std::string adviser;
};

TEST_F(ServerSignalCopy, EveryPollWithNewSignalsRewritesTheFileWhileTheAdviserIsInPlace) {
    std::filesystem::copy_file(program.Folder() + "VUVO.zo4", adviser);
    ASSERT_NE(StartAndWaitForGadget(ticklark), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(copyFile); }, 20000));
    const std::vector<std::string> first = CopiedLines();
    ASSERT_FALSE(first.empty());
    EXPECT_LE(first.size(), 21u);

    // A new signal on the server: the next poll writes it as the file's last line. A read that
    // meets the file while it is being replaced finds nothing and is tried again.
    ASSERT_TRUE(SampleServerLiveTick());
    std::vector<std::string> later;
    ASSERT_TRUE(WaitUntil(
        [&] {
            later = CopiedLines();
            return !later.empty() && later != first;
        },
        15000));
    EXPECT_EQ(std::count(first.begin(), first.end(), later.back()), 0);
}

TEST_F(ServerSignalCopy, TheFileWaitsForTheAdviserThatTheSignalTradeDialogInstalls) {
    WriteBytes(adviser, "an older build of the expert");
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    // The first poll fans out at once; with the adviser differing it writes nothing.
    Sleep(6000);
    EXPECT_FALSE(std::filesystem::exists(copyFile));

    PostMessageW(gadget, WM_COMMAND, ID_SIGNAL_TRADE_SETTINGS, 0);
    HWND dialog = WaitForWindow(kDialogClass, kSignalTradeTitle);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ControlText(GetDlgItem(dialog, IDC_TERMINAL_STATUS_1)),
              L"VUVO.zo4ファイル内容が正しくありません。");
    Press(dialog, IDC_ADVISER_SETUP);
    EXPECT_TRUE(WaitUntil([&] {
        return ControlText(GetDlgItem(dialog, IDC_TERMINAL_STATUS_1)) == L"状態は正常です。";
    }));
    SaveDialogPicture(dialog, "dialog-signal-trade");
    Press(dialog, IDCANCEL);
    ASSERT_TRUE(WaitForWindowGone(dialog));

    ASSERT_TRUE(SampleServerLiveTick());
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(copyFile); }, 15000));
    EXPECT_FALSE(CopiedLines().empty());
    EXPECT_EQ(ReadBytes(adviser), ReadBytes(program.Folder() + "VUVO.zo4"));
}

}  // namespace
