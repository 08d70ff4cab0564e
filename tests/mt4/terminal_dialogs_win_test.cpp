// The expert-adviser and signal-trade dialogs in this process, over fake terminal folders: what
// they show, what setup copies where, the message boxes, and what closing stores.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fake_package.h"
#include "model/settings_file.h"
#include "mt4/adviser_digest.h"
#include "mt4/adviser_files.h"
#include "mt4/adviser_setup_dlg_win.h"
#include "mt4/signal_trade_dlg_win.h"
#include "res/resource.h"
#include "support/loop_step_win.h"
#include "support/temp_folder.h"

namespace {

constexpr std::string_view kVerified =
    "状態検証が完了しました。\n各インストール先の下部に状態が表示されます。\n";
// Setup shows this second, after kVerified; a plain verification shows kVerified alone.
constexpr std::string_view kInstalled =
    "ファイルの導入が完了しました。\nこの後必ずMT4にて、該当EAを有効にして下さい。\n";

// Answers the dialogs' requests for a folder from a list, remembering which way each asked.
class ScriptedPicker final : public TerminalFolderPicker {
  public:
    std::optional<std::string> Search(HWND) override { return Next("search"); }
    std::optional<std::string> Browse(HWND) override { return Next("browse"); }

    // Consumed from the front, one per request. std::nullopt stands for a cancelled request, and a
    // request beyond the end of the list is answered the same way.
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> asked;

  private:
    std::optional<std::string> Next(const char* how) {
        asked.push_back(how);
        if (answers.empty()) {
            return std::nullopt;
        }
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

std::string ItemText(HWND dialog, int id) {
    // The buffer starts empty, so a missing control reads as an empty string; text over 1023
    // characters would come back cut.
    wchar_t text[1024] = L"";
    GetDlgItemTextW(dialog, id, text, 1024);
    return Narrow(text);
}

void Press(HWND dialog, int button) {
    // BM_CLICK is sent, not posted, so this returns only once the dialog has handled the click,
    // including any message box it opens. A MessageBoxAnswerer therefore has to exist before the
    // call.
    SendMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
}

// The files below a folder, by their paths inside it.
std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Folders are skipped, so the empty tree that MakeTerminal builds counts as no files at
        // all.
        if (entry.is_regular_file()) {
            files.push_back(std::filesystem::relative(entry.path(), folder).string());
        }
    }
    return files;
}

class TerminalDialogTest : public ::testing::Test {
  protected:
    // Returns the path it was given, so program can be initialized with a folder that already
    // exists when package is constructed from it.
    static std::string MadeFolder(const std::string& folder) {
        std::filesystem::create_directories(folder);
        return folder;
    }

    // A data folder of the newer layout (with "MQL4") or the older one, with its folders.
    std::string MakeTerminal(const std::string& name, bool newer) {
        const std::string data = temp.Path() + name;
        // The newer layout puts experts and libraries side by side under MQL4; the older one nests
        // libraries inside experts, directly below the data folder.
        const std::string base = newer ? data + "\\MQL4" : data;
        std::filesystem::create_directories(base + "\\experts\\");
        std::filesystem::create_directories(base +
                                            (newer ? "\\libraries\\" : "\\experts\\libraries\\"));
        return data;
    }

    TerminalDialogContext Context() {
        // The dialogs work on the fixture's own settings, which is how the tests see what closing
        // stored. The callback writes no file: it counts the saves and keeps the text formatted
        // from the settings at that moment.
        return {settings, picker, program, package.Shipped(), [this] {
                    ++saves;
                    savedFile = SettingsFile::Format(settings);
                    return true;
                }};
    }

    // What the expert-adviser dialog's setup does with one folder entry.
    void InstallAdvisers(const std::string& entry) {
        mt4::InstallIntoTerminal(
            entry, mt4::ReadSetupFiles(program, mt4::AdviserSetup::AutoTrade, package.Shipped()));
    }

    // Opens the dialog and runs `whileOpen` from its own loop; `whileOpen` ends it.
    template <typename Dialog>
    INT_PTR Run(Dialog& dialog, const std::function<void(HWND)>& whileOpen) {
        // DoModal does not return until the dialog ends, so the step has to be in place
        // beforehand. It answers false until the window exists, then runs whileOpen once; a
        // whileOpen that fails to end the dialog would leave DoModal running.
        LoopStep step([&] {
            if (dialog.Handle() == nullptr) {
                return false;
            }
            whileOpen(dialog.Handle());
            return true;
        });
        return dialog.DoModal();
    }

    // Declaration order matters: program is a folder below temp, and package is constructed from
    // program.
    TempFolder temp;
    std::string program = MadeFolder(temp.Path() + "program\\");
    FakePackage package{program};
    Settings settings;
    ScriptedPicker picker;
    int saves = 0;
    std::string savedFile;
};

TEST_F(TerminalDialogTest, TheAdviserDialogOpensWithEachRowsFolderAndState) {
    const std::string newer = MakeTerminal("newer", true);
    InstallAdvisers(newer);
    const std::string older = MakeTerminal("older", false);
    WriteBytes(older + "\\experts\\libraries\\diru.dll", "a library of another size");
    // An entry may be an installation and a data folder joined by a bar, in which case the part
    // after the bar is examined, and a trailing backslash is accepted.
    settings.terminalFolder = {"C:\\Program Files\\MT4|" + newer, "", older + "\\"};
    CAutoBADlg dialog(Context());
    bool boxShown = false;
    Run(dialog, [&](HWND window) {
        // Opening fills in the states without the message box that the verify button shows.
        boxShown = !MessageBoxText(window).empty();
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_FOLDER_1), settings.terminalFolder[0]);
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_FOLDER_3), settings.terminalFolder[2]);
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_STATUS_1), "状態は正常です");
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_STATUS_2), "DLLファイルが存在しません。");
        // The DLL here exists with wrong content, yet the missing EX4 is what is reported: both
        // files are looked for before the DLL's content is judged.
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_STATUS_3), "EX4ファイルが存在しません。");
        Press(window, IDCANCEL);
    });
    EXPECT_FALSE(boxShown);
}

TEST_F(TerminalDialogTest, SetupInstallsIntoBothLayoutsAndShowsTwoMessagesInOrder) {
    const std::string newer = MakeTerminal("newer", true);
    const std::string older = MakeTerminal("older", false);
    settings.terminalFolder = {newer, "C:\\MT4 install|" + older, ""};
    CAutoBADlg dialog(Context());
    std::vector<std::string> messages;
    Run(dialog, [&](HWND window) {
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_STATUS_1), "DLLファイルが存在しません。");
        {
            // The answerer must outlive the click, because both boxes open inside Press, and its
            // texts are copied before the scope ends.
            MessageBoxAnswerer answerer(window);
            Press(window, IDC_ADVISER_SETUP);
            messages = answerer.texts;
        }
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_STATUS_1), "状態は正常です");
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_STATUS_2), "状態は正常です");
        // The empty third row is passed over: it gets no files, and the installed message still
        // appears.
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_STATUS_3), "DLLファイルが存在しません。");
        Press(window, IDCANCEL);
    });
    EXPECT_EQ(messages,
              (std::vector<std::string>{std::string(kVerified), std::string(kInstalled)}));
    EXPECT_EQ(ReadBytes(newer + "\\MQL4\\libraries\\diru.dll"), ReadBytes(program + "diru.dll"));
    EXPECT_EQ(ReadBytes(newer + "\\MQL4\\experts\\DIRU_TT.ex4"),
              ReadBytes(program + "DIRU_TT.ex4"));
    EXPECT_EQ(ReadBytes(older + "\\experts\\libraries\\diru.dll"), ReadBytes(program + "diru.dll"));
    EXPECT_EQ(ReadBytes(older + "\\experts\\DIRU.ex4"), ReadBytes(program + "DIRU.ex4"));
    EXPECT_EQ(ReadBytes(older + "\\experts\\DIRU.mq4"), ReadBytes(program + "DIRU.mq4"));
}

TEST_F(TerminalDialogTest, VerifyChecksTheTypedFolderAndClosingStoresAllThree) {
    const std::string newer = MakeTerminal("newer", true);
    InstallAdvisers(newer);
    CAutoBADlg dialog(Context());
    std::vector<std::string> messages;
    Run(dialog, [&](HWND window) {
        SetDlgItemTextW(window, IDC_TERMINAL_FOLDER_2, Widen(newer).c_str());
        {
            MessageBoxAnswerer answerer(window);
            Press(window, IDC_ADVISER_VERIFY);
            messages = answerer.texts;
        }
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_STATUS_2), "状態は正常です");
        EXPECT_EQ(settings.terminalFolder[1], "");  // not stored before the dialog closes
        SetDlgItemTextW(window, IDC_TERMINAL_FOLDER_3, L"D:\\typed");
        SendMessageW(window, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(messages, (std::vector<std::string>{std::string(kVerified)}));
    // One save covers all three rows; row 3 is stored as typed, though it was never verified.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(settings.terminalFolder[1], newer);
    EXPECT_EQ(settings.terminalFolder[2], "D:\\typed");
    // Finding the typed folder in the formatted text shows that the settings were updated before
    // the save callback ran, not after it.
    EXPECT_NE(savedFile.find("D:\\typed"), std::string::npos);
}

TEST_F(TerminalDialogTest, APickFillsItsRowAndSavesAtOnceACancelledOneChangesNothing) {
    // The answers go out in press order: browse for row 2, a cancelled search for row 3, then a
    // search for row 1. The save count accordingly runs 1, 1, 2.
    picker.answers = {std::string("C:\\MT4\\"), std::nullopt, std::string("C:\\inst|D:\\data")};
    CAutoBADlg dialog(Context());
    Run(dialog, [&](HWND window) {
        Press(window, IDC_TERMINAL_BROWSE_2);
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_FOLDER_2), "C:\\MT4\\");
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(settings.terminalFolder[1], "C:\\MT4\\");
        Press(window, IDC_TERMINAL_SEARCH_3);
        EXPECT_EQ(saves, 1);
        Press(window, IDC_TERMINAL_SEARCH_1);
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_FOLDER_1), "C:\\inst|D:\\data");
        EXPECT_EQ(saves, 2);
        // Enter in a folder field is not a way out.
        SendMessageW(window, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(IsWindowVisible(window));
        Press(window, IDCANCEL);
    });
    EXPECT_EQ(picker.asked, (std::vector<std::string>{"browse", "search", "search"}));
    EXPECT_EQ(settings.terminalFolder[0], "C:\\inst|D:\\data");
}

TEST_F(TerminalDialogTest, ALibraryThatATerminalHoldsOpenReadsAsIncorrect) {
    const std::string newer = MakeTerminal("newer", true);
    InstallAdvisers(newer);
    settings.terminalFolder = {newer, "", ""};
    // A running terminal has the library loaded: it cannot be read as the only one to open it.
    const HANDLE loaded =
        CreateFileW(Widen(newer + "\\MQL4\\libraries\\diru.dll").c_str(), GENERIC_READ,
                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(loaded, INVALID_HANDLE_VALUE);
    CAutoBADlg dialog(Context());
    Run(dialog, [&](HWND window) {
        // The file is intact, and readers willing to share it could open it; an open that denies
        // sharing fails while the handle lives, and that failure counts as incorrect rather than
        // missing.
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_STATUS_1), "DLLファイルが正しくありません。");
        CloseHandle(loaded);
        {
            MessageBoxAnswerer answerer(window);
            // The state is worked out again from disk, so the released file now passes.
            Press(window, IDC_ADVISER_VERIFY);
        }
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_STATUS_1), "状態は正常です");
        Press(window, IDCANCEL);
    });
}

TEST_F(TerminalDialogTest, BothSetupsRefuseADamagedProgramFolderAndCopyNothing) {
    const std::string newer = MakeTerminal("newer", true);
    const std::string older = MakeTerminal("older", false);
    std::string forged = ReadBytes(program + "DIRU_TT.ex4");
    // The two bytes trade places, so the size stays the same too, and the refusal must come from a
    // check that depends on more than size and weak digest.
    std::swap(forged[0], forged[mt4::kDigestAccumulators]);  // keeps the weak digest
    WriteBytes(program + "DIRU_TT.ex4", forged);
    // Of the two setups, the signal dialog's is the one that needs this file, so the adviser
    // dialog complains about DIRU_TT.ex4 and the signal dialog about VUVO.mq4. Each checks just
    // the files it would install.
    std::filesystem::remove(program + "VUVO.mq4");
    const std::string damaged =
        "プログラムフォルダのファイルが破損しています。"
        "ティックラークを再インストールしてください。\n対象ファイル:";

    settings.terminalFolder = {newer, "C:\\MT4 install|" + older, ""};
    CAutoBADlg advisers(Context());
    std::vector<std::string> messages;
    Run(advisers, [&](HWND window) {
        {
            MessageBoxAnswerer answerer(window);
            Press(window, IDC_ADVISER_SETUP);
            messages = answerer.texts;
        }
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_STATUS_1), "DLLファイルが存在しません。");
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_STATUS_2), "DLLファイルが存在しません。");
        Press(window, IDCANCEL);
    });
    // A single box: a refused setup shows neither kVerified nor kInstalled.
    EXPECT_EQ(messages, (std::vector<std::string>{damaged + "DIRU_TT.ex4"}));

    settings.signalTerminalFolder = newer;
    mt4::SignalAdviserState state = mt4::kSignalAdviserMissing;
    CSignalTradeDlg signal(Context(), state);
    Run(signal, [&](HWND window) {
        {
            MessageBoxAnswerer answerer(window);
            Press(window, IDC_ADVISER_SETUP);
            messages = answerer.texts;
        }
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_STATUS_1), "VUVO.zo4ファイルが存在しません。");
        Press(window, IDCANCEL);
    });
    EXPECT_EQ(messages, (std::vector<std::string>{damaged + "VUVO.mq4"}));
    // Intact files such as diru.dll were not copied either, so the whole set is checked before the
    // first copy.
    EXPECT_EQ(FilesBelow(newer), std::vector<std::string>{});
    EXPECT_EQ(FilesBelow(older), std::vector<std::string>{});
}

TEST_F(TerminalDialogTest, TheSignalDialogsStateChangesOnlyWhenItCloses) {
    const std::string newer = MakeTerminal("newer", true);
    const std::string older = MakeTerminal("older", false);
    mt4::SignalAdviserState state = mt4::kSignalAdviserMissing;
    settings.signalTerminalFolder = newer;
    CSignalTradeDlg dialog(Context(), state);
    Run(dialog, [&](HWND window) {
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_FOLDER_1), newer);
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_STATUS_1), "VUVO.zo4ファイルが存在しません。");
        // No answerer is in place: this setup reports success in the status text, and a message
        // box would hold up Press.
        Press(window, IDC_ADVISER_SETUP);
        // This dialog's text ends with a full stop, unlike the adviser dialog's, so the two
        // strings are not interchangeable.
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_STATUS_1), "状態は正常です。");
        EXPECT_EQ(state, mt4::kSignalAdviserMissing);
        SetDlgItemTextW(window, IDC_TERMINAL_FOLDER_1, Widen(older).c_str());
        Press(window, IDC_ADVISER_VERIFY);
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_STATUS_1), "VUVO.zo4ファイルが存在しません。");
        WriteBytes(older + "\\experts\\VUVO.zo4", "another file");
        Press(window, IDC_ADVISER_VERIFY);
        EXPECT_EQ(ItemText(window, IDC_TERMINAL_STATUS_1),
                  "VUVO.zo4ファイル内容が正しくありません。");
        // The status still describes the older folder when the dialog closes. Ending with
        // kSignalAdviserOk therefore shows that closing examines the folder now in the field, not
        // the last state displayed.
        SetDlgItemTextW(window, IDC_TERMINAL_FOLDER_1, Widen(newer).c_str());
        EXPECT_EQ(saves, 0);
        Press(window, IDCANCEL);
    });
    EXPECT_EQ(ReadBytes(newer + "\\MQL4\\experts\\VUVO.zo4"), ReadBytes(program + "VUVO.zo4"));
    EXPECT_EQ(ReadBytes(newer + "\\MQL4\\experts\\VUVO.mq4"), ReadBytes(program + "VUVO.mq4"));
    EXPECT_EQ(state, mt4::kSignalAdviserOk);
    EXPECT_EQ(saves, 1);

    // Closing with no folder stops the copy file.
    CSignalTradeDlg emptied(Context(), state);
    Run(emptied, [&](HWND window) {
        SetDlgItemTextW(window, IDC_TERMINAL_FOLDER_1, L"");
        Press(window, IDCANCEL);
    });
    EXPECT_EQ(state, mt4::kSignalAdviserMissing);
    EXPECT_EQ(settings.signalTerminalFolder, "");
}

}  // namespace
