// The expert-adviser dialog of the real program, reached through its menu, installing into a
// terminal of each layout: the two message boxes in order, every file in its place, and the
// verification telling the truth. Runs the program whose package holds stand-ins for the
// compiled experts, so that a correct installation exists.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/gadget_driver.h"
#include "e2e/ticklark_process.h"
#include "model/settings.h"
#include "res/resource.h"

namespace {

constexpr wchar_t kAdviserTitle[] = L"自動売買EA設定";

TEST(AdviserSetupE2e, InstallsIntoBothLayoutsAndVerifiesEveryFolder) {
    ProgramCopy program(Package::StandIns);
    TicklarkProcess ticklark(program);
    program.PointAtServer(kClosedServerUrl);
    TempFolder terminals;
    const std::string newer = terminals.Path() + "newer";
    const std::string older = terminals.Path() + "older";
    for (const std::string& folder :
         {newer + "\\MQL4\\experts", newer + "\\MQL4\\libraries", older + "\\experts\\libraries"}) {
        std::filesystem::create_directories(folder);
    }
    Settings settings;
    settings.terminalFolder = {newer, "C:\\Program Files\\MetaTrader 4|" + older, ""};
    WriteAcceptedSettings(program.Folder(), settings);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);

    PostMessageW(gadget, WM_COMMAND, ID_ADVISER_SETUP, 0);
    HWND dialog = WaitForWindow(kDialogClass, kAdviserTitle);
    ASSERT_NE(dialog, nullptr);
    const auto status = [&](int id) { return ControlText(GetDlgItem(dialog, id)); };
    EXPECT_EQ(status(IDC_TERMINAL_STATUS_1), L"DLLファイルが存在しません。");
    EXPECT_EQ(FindMessageBox(), nullptr);  // opening verifies without a message

    Press(dialog, IDC_ADVISER_SETUP);
    const std::optional<Message> verified = AnswerMessage();
    const std::optional<Message> installed = AnswerMessage();
    ASSERT_TRUE(verified && installed);
    EXPECT_EQ(verified->text,
              L"状態検証が完了しました。\n各インストール先の下部に状態が表示されます。\n");
    EXPECT_EQ(installed->text,
              L"ファイルの導入が完了しました。\nこの後必ずMT4にて、該当EAを有効にして下さい。\n");
    EXPECT_EQ(status(IDC_TERMINAL_STATUS_1), L"状態は正常です");
    EXPECT_EQ(status(IDC_TERMINAL_STATUS_2), L"状態は正常です");
    EXPECT_EQ(status(IDC_TERMINAL_STATUS_3), L"DLLファイルが存在しません。");
    SaveDialogPicture(dialog, "dialog-adviser-setup");
    const std::string shipped = program.Folder();
    EXPECT_EQ(ReadBytes(newer + "\\MQL4\\libraries\\diru.dll"), ReadBytes(shipped + "diru.dll"));
    EXPECT_EQ(ReadBytes(newer + "\\MQL4\\experts\\DIRU_TT.ex4"),
              ReadBytes(shipped + "DIRU_TT.ex4"));
    EXPECT_EQ(ReadBytes(older + "\\experts\\libraries\\diru.dll"), ReadBytes(shipped + "diru.dll"));
    EXPECT_EQ(ReadBytes(older + "\\experts\\DIRU.mq4"), ReadBytes(shipped + "DIRU.mq4"));

    // A library replaced by another build shows at the next verification.
    WriteBytes(older + "\\experts\\libraries\\diru.dll", "another build");
    Press(dialog, IDC_ADVISER_VERIFY);
    ASSERT_TRUE(AnswerMessage().has_value());
    EXPECT_EQ(status(IDC_TERMINAL_STATUS_2), L"DLLファイルが正しくありません。");
    Press(dialog, IDCANCEL);
    ASSERT_TRUE(WaitForWindowGone(dialog));
    PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
    EXPECT_EQ(ticklark.WaitForExit(), 0);
}

}  // namespace
