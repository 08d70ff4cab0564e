// The terminal search dialog in this process: what it shows, choosing an entry, "再検索" through
// the roaming profile's data folders or a walk over a drive mapped to a fake tree, closing during
// the walk, and what it saves. Also the folder picker's search, which opens it.
#include "mt4/hist_search_dlg_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/os.h"
#include "common/wide_win.h"
#include "fake_terminal.h"
#include "model/settings_file.h"
#include "mt4/terminal_discovery_win.h"
#include "mt4/terminal_folder_picker_win.h"
#include "mt4/terminal_folders.h"
#include "res/resource.h"
#include "support/loop_step_win.h"
#include "support/temp_folder.h"
#include "terminal_search_support_win.h"

namespace {

// The text under the list while no walk runs: on opening, and again once a walk has ended.
constexpr std::string_view kIdleText =
    "メタトレーダーのフォルダを選択して下さい。\n下の再検索ボタンを押すとPC内の対象フォルダ一覧を"
    "検索します。\n<<検索には非常に時間がかかります。>>\n";
// The text while a walk runs. The folder being searched is appended after the final line break, so
// a progress check compares with this text plus a path.
constexpr std::string_view kScanningText =
    "メタトレーダーのフォルダを選択して下さい。\nリアルタイムで対象フォルダ一覧を検索中です。\n"
    "現在検索中のフォルダ:\n";
// Has to equal the id the dialog uses for its own timer, because a test sends WM_TIMER with it to
// refresh the progress text.
constexpr UINT_PTR kProgressTimer = 1234;

// The buffer includes the terminating null, so a text of more than 1023 characters comes back cut.
std::string ItemText(HWND dialog, int id) {
    wchar_t text[1024] = L"";
    GetDlgItemTextW(dialog, id, text, 1024);
    return Narrow(text);
}

// The rows from top to bottom, as the list box holds them. An empty list gives an empty vector.
std::vector<std::string> ListItems(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_SEARCH_LIST);
    std::vector<std::string> items;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // LB_GETTEXTLEN leaves out the terminating null but LB_GETTEXT writes it, hence the extra
        // character. The resize to the returned length removes it again; otherwise comparisons
        // with plain strings would fail.
        std::wstring item(SendMessageW(list, LB_GETTEXTLEN, i, 0) + 1, L'\0');
        item.resize(SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data())));
        items.push_back(Narrow(item));
    }
    return items;
}

// The tests read the state of the walk from this button: it is disabled by the press and enabled
// again when the walk has ended.
bool SearchAgainEnabled(HWND dialog) {
    return IsWindowEnabled(GetDlgItem(dialog, IDC_SEARCH_AGAIN));
}

// The click is sent, not posted, so the button's handler has finished when this returns and its
// effects can be checked on the next line.
void Press(HWND dialog, int button) {
    SendMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
}

// Two clicks in the middle of the row, as the user makes them.
void DoubleClickRow(HWND dialog, int row) {
    HWND list = GetDlgItem(dialog, IDC_SEARCH_LIST);
    // LB_GETITEMRECT answers in the list's client coordinates, the ones mouse messages carry, so
    // the point needs no conversion.
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    // Windows reports the second press of a double click as WM_LBUTTONDBLCLK in place of another
    // WM_LBUTTONDOWN. The button flag is set on presses and clear on releases.
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
        SendMessageW(list, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
    }
}

// The three routes reach the dialog as different messages: a button click, a system command, and
// the bare IDCANCEL command that the dialog manager makes of the Escape key.
const std::pair<const char*, std::function<void(HWND)>> kCancelWays[] = {
    {"cancel button", [](HWND dialog) { Press(dialog, IDCANCEL); }},
    {"close box", [](HWND dialog) { SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"escape", [](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }},
};

// Runs the modal dialog on the test's own thread and drives it from a step called inside its loop.
// The fields are both input and result: a test fills settings and driveRoots before Run, and reads
// chosen, saves and saved after it.
class HistSearchDialogTest : public ::testing::Test {
  protected:
    // Opens the dialog and calls `whileOpen` from its loop every 50 ms until it answers true;
    // `whileOpen` ends the dialog. Gives up after 30 seconds, failing the test.
    INT_PTR Run(const std::function<bool(HWND dialog)>& whileOpen) {
        CHistSearchDlg dialog(
            settings,
            [this] {
                // Copies the list at the moment of saving, so a test can tell what was stored then
                // from what settings holds later.
                ++saves;
                saved = settings.foundTerminals;
                return saveWorks;
            },
            driveRoots);
        // Taken before DoModal, which blocks until the dialog ends; from then on the step alone
        // can notice that time is up.
        const int64_t deadline = os::MonotonicMilliseconds() + 30000;
        LoopStep step([&] {
            // The step may run before the dialog has its window; it then asks to be called again.
            if (dialog.Handle() == nullptr) {
                return false;
            }
            // After a true answer the deadline is no longer checked, so whileOpen must have ended
            // the dialog by then or DoModal would not return.
            if (whileOpen(dialog.Handle())) {
                return true;
            }
            if (os::MonotonicMilliseconds() > deadline) {
                ADD_FAILURE() << "the dialog never came where the test waited";
                // Cancelling lets DoModal return, so a timeout ends as a failed test and not as a
                // hang.
                SendMessageW(dialog.Handle(), WM_COMMAND, IDCANCEL, 0);
                return true;
            }
            return false;
        });
        // The step is set up before this call and stays alive across it, since no other code of
        // the test runs while the dialog is open.
        const INT_PTR result = dialog.DoModal();
        chosen = dialog.Chosen();
        return result;
    }

    // Maps a drive to a fresh folder, the only drive the dialog walks.
    std::string MapDrive() {
        // Call this before Run, which hands driveRoots to the dialog. Tests build their tree under
        // the returned folder path, but the dialog reports what it finds under the drive's root,
        // so expected entries start with drive->Root().
        drive = std::make_unique<WineDrive>(driveFolder.Path(), DRIVE_FIXED);
        EXPECT_TRUE(drive->Mapped());
        driveRoots = {drive->Root()};
        return driveFolder.Path();
    }

    Settings settings;
    // Replaced by MapDrive. Until then the dialog gets a root with no drive behind it, which keeps
    // the machine's own drives out of a test.
    std::vector<std::string> driveRoots = {WineDrive::UnusedRoot()};
    TempFolder driveFolder;
    // Declared after driveFolder so that it is destroyed first: the mapping goes before the folder
    // it points to.
    std::unique_ptr<WineDrive> drive;
    std::optional<std::string> chosen;
    int saves = 0;
    bool saveWorks = true;
    // The list as it stood at the latest save, also when that save was made to fail.
    std::vector<std::string> saved;
};

// The walk is what "再検索" does only while no data folder names a terminal.
bool NoDataFolderNamesATerminal() {
    // A discovery that fails also gives false, so the tests relying on a walk stop at their
    // assertion instead of running on an unknown profile.
    std::vector<std::string> entries;
    return mt4::DiscoverTerminalsByOrigin(entries) && entries.empty();
}

TEST_F(HistSearchDialogTest, ShowsTheFoldersFoundBeforeAndCancelLeavesThem) {
    // The empty entry in the middle is left out of the list box but stays in the settings: two
    // rows are shown, three entries are saved.
    const std::vector<std::string> before = {"C:\\MT4 A\\", "", "D:\\表\\"};
    for (const auto& [way, cancel] : kCancelWays) {
        SCOPED_TRACE(way);
        // One fixture serves all three ways of cancelling, so the list and the counter start
        // afresh for each.
        settings.foundTerminals = before;
        saves = 0;
        const INT_PTR result = Run([&](HWND dialog) {
            wchar_t caption[64] = L"";
            GetWindowTextW(dialog, caption, 64);
            EXPECT_EQ(Narrow(caption), "MT4検索");
            EXPECT_EQ(ListItems(dialog), (std::vector<std::string>{"C:\\MT4 A\\", "D:\\表\\"}));
            EXPECT_EQ(ItemText(dialog, IDC_SEARCH_TEXT), kIdleText);
            EXPECT_TRUE(SearchAgainEnabled(dialog));
            cancel(dialog);
            return true;
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_FALSE(chosen.has_value());
        EXPECT_EQ(settings.foundTerminals, before);
        // Cancelling gives no choice but still saves, once.
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(saved, before);
    }
}

TEST_F(HistSearchDialogTest, ADoubleClickOrOkGivesTheSelectedEntryAsShown) {
    // The last entry joins an origin and a data folder with '|'. It has to come back whole, not
    // cut at the bar.
    settings.foundTerminals = {"C:\\MT4 A\\", "D:\\表\\",
                               "C:\\Program Files\\MetaTrader 4|C:\\Users\\u\\Terminal\\AB12"};
    struct Case {
        const char* how;
        int row;
        bool doubleClick;
    };
    const Case cases[] = {
        {"double click", 1, true},
        {"double click on an origin entry", 2, true},
        {"selection and OK", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        saves = 0;
        const INT_PTR result = Run([&](HWND dialog) {
            if (c.doubleClick) {
                DoubleClickRow(dialog, c.row);
            } else {
                // LB_SETCURSEL sends no selection notice to the parent, so the dialog learns of
                // the row when OK asks for it.
                SendMessageW(GetDlgItem(dialog, IDC_SEARCH_LIST), LB_SETCURSEL, c.row, 0);
                Press(dialog, IDOK);
            }
            return true;
        });
        EXPECT_EQ(result, IDOK);
        // With no empty entry in the settings, row numbers and settings indexes agree: row 1 is
        // the second entry.
        EXPECT_EQ(chosen, settings.foundTerminals[c.row]);
        EXPECT_EQ(saves, 1);
    }
}

TEST_F(HistSearchDialogTest, OkWithoutASelectionAsksForOneAndStaysOpen) {
    settings.foundTerminals = {"C:\\MT4 A\\"};
    std::vector<std::string> asked;
    bool stayedOpen = false;
    const INT_PTR result = Run([&](HWND dialog) {
        // Must exist before the press, which does not return until the message box has been
        // answered.
        MessageBoxAnswerer answerer(dialog);
        Press(dialog, IDOK);
        asked = answerer.texts;
        // Read before the cancel below, while the dialog should still be on the screen.
        stayedOpen = IsWindowVisible(dialog);
        Press(dialog, IDCANCEL);
        return true;
    });
    EXPECT_EQ(asked, std::vector<std::string>{"対象フォルダを選択して下さい。"});
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(chosen.has_value());
}

TEST_F(HistSearchDialogTest, AFailedSaveIsReported) {
    saveWorks = false;
    MessageBoxAnswerer answerer(nullptr);  // the dialog has no owner
    Run([](HWND dialog) {
        Press(dialog, IDCANCEL);
        return true;
    });
    // The failed save is reported but not tried again.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(answerer.texts,
              std::vector<std::string>{std::string(SettingsFile::kNotSavedMessage)});
}

TEST_F(HistSearchDialogTest, SearchAgainWalksTheDrivesAndListsEachInstallationOnce) {
    ASSERT_TRUE(NoDataFolderNamesATerminal()) << "the test prefix's profile names terminals";
    const std::string tree = MapDrive();
    os::MakeFolder(tree + "brokers");
    // All three folders hold the terminal program and differ in how many of the five installation
    // folders they have. Five and four are enough to be listed, three are not, so two entries are
    // expected.
    MakeFakeTerminal(tree + "MT4\\", 5);
    MakeFakeTerminal(tree + "brokers\\FX 表\\", 4);
    MakeFakeTerminal(tree + "partial\\", 3);
    // An entry from an earlier search, which the new search must remove from both the list and the
    // settings.
    settings.foundTerminals = {"C:\\old\\"};

    bool clicked = false;
    std::vector<std::string> listed;
    Run([&](HWND dialog) {
        if (!clicked) {
            clicked = true;
            Press(dialog, IDC_SEARCH_AGAIN);
            // Nothing of the walk is handled before this step returns.
            EXPECT_FALSE(SearchAgainEnabled(dialog));
            EXPECT_TRUE(ListItems(dialog).empty());
            EXPECT_EQ(ItemText(dialog, IDC_SEARCH_TEXT), kScanningText);
            return false;
        }
        // The button coming back is the sign that the walk has ended; until then the step returns
        // so that the dialog's loop can handle the reports.
        if (!SearchAgainEnabled(dialog)) {
            return false;  // walking
        }
        EXPECT_EQ(ItemText(dialog, IDC_SEARCH_TEXT), kIdleText);
        listed = ListItems(dialog);
        Press(dialog, IDCANCEL);
        return true;
    });
    std::vector<std::string> sortedListed = listed;
    // The order in which a walk meets folders is not fixed, so a sorted copy is compared. The
    // unsorted list is kept for the check against the settings below.
    std::sort(sortedListed.begin(), sortedListed.end());
    EXPECT_EQ(sortedListed, (std::vector<std::string>{drive->Root() + "MT4\\",
                                                      drive->Root() + "brokers\\FX 表\\"}));
    EXPECT_EQ(settings.foundTerminals, listed);  // in the order found
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(saved, listed);
}

TEST_F(HistSearchDialogTest, ClosingDuringTheWalkStopsItAndSavesWhatItFound) {
    ASSERT_TRUE(NoDataFolderNamesATerminal()) << "the test prefix's profile names terminals";
    const std::string tree = MapDrive();
    MakeFakeTerminal(tree, 5);  // the drive's root: the first installation found
    // Then a wide tree before the next installation.
    for (int i = 0; i < 20; ++i) {
        const std::string branch = tree + "branch" + std::to_string(i) + "\\";
        os::MakeFolder(branch);
        for (int j = 0; j < 10; ++j) {
            os::MakeFolder(branch + std::to_string(j));
        }
        // Each branch adds 17 folders: itself, ten empty ones, the terminal and its five
        // installation folders. Twenty branches make 340, which gives the walk work left to do
        // when the dialog closes.
        MakeFakeTerminal(branch + "MT4\\", 5);
    }

    // The walk blocked inside its first report while the dialog closes: the report must still
    // be answered, and nothing found after the close may be stored.
    std::string progress;
    const int64_t start = os::MonotonicMilliseconds();
    Run([&](HWND dialog) {
        Press(dialog, IDC_SEARCH_AGAIN);
        // Holds this step until the walk's report is waiting. The report cannot be handled
        // meanwhile, because the dialog's thread is busy here.
        EXPECT_TRUE(WaitForSentMessage());
        // Sent directly because the loop cannot deliver a real timer message while this step is
        // running.
        SendMessageW(dialog, WM_TIMER, kProgressTimer, 0);
        progress = ItemText(dialog, IDC_SEARCH_TEXT);
        Press(dialog, IDCANCEL);
        return true;
    });
    // Covers everything from opening to the return of DoModal, including any wait for the walk to
    // stop.
    EXPECT_LT(os::MonotonicMilliseconds() - start, 10000);
    EXPECT_EQ(progress, std::string(kScanningText) + drive->Root());
    EXPECT_EQ(saves, 1);
    // The root was in the report that was waiting at the close. None of the twenty installations
    // in the branches may follow it.
    EXPECT_EQ(saved, std::vector<std::string>{drive->Root()});

    // The walk busy in the tree when the close box is clicked (the close comes through the
    // dialog's loop).
    saves = 0;
    Run([&](HWND dialog) {
        Press(dialog, IDC_SEARCH_AGAIN);
        SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    });
    // How many folders were found by now depends on timing, so the checks below ask for agreement
    // with the settings and for real terminal folders, not for a fixed list.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(saved, settings.foundTerminals);
    for (const std::string& folder : saved) {
        EXPECT_TRUE(mt4::IsTerminalFolder(folder)) << folder;
    }
}

TEST_F(HistSearchDialogTest, SearchAgainListsTheDataFoldersAndWalksNothing) {
    ProfileDataFolder data;
    // One data folder naming its origin is enough for the search to take its entries from the
    // profile and leave the drives alone.
    data.WriteOrigin(u"C:\\Program Files\\MetaTrader 4");
    MakeFakeTerminal(MapDrive() + "MT4\\", 5);  // what a walk would find
    settings.foundTerminals = {"C:\\old\\"};

    int ticks = 0;
    std::vector<std::string> listed;
    std::string text;
    bool enabled = true;
    Run([&](HWND dialog) {
        // The first call presses the button and the tenth reads the result. At one call every 50
        // ms, that leaves a stray walk about 450 ms to show itself.
        if (ticks++ == 0) {
            Press(dialog, IDC_SEARCH_AGAIN);
            return false;
        }
        if (ticks < 10) {
            return false;  // time for a walk to report, if one had started
        }
        listed = ListItems(dialog);
        text = ItemText(dialog, IDC_SEARCH_TEXT);
        enabled = SearchAgainEnabled(dialog);
        Press(dialog, IDCANCEL);
        return true;
    });
    const std::string ours = "C:\\Program Files\\MetaTrader 4|" + data.Path();
    // Looks for its own entry rather than comparing the whole list, since the profile may name
    // other terminals too.
    EXPECT_NE(std::find(listed.begin(), listed.end(), ours), listed.end());
    for (const std::string& entry : listed) {
        EXPECT_NE(entry.find('|'), std::string::npos) << entry;  // no folder from a walk
    }
    EXPECT_EQ(text, kIdleText);
    EXPECT_FALSE(enabled);  // for the rest of the dialog's life
    // Entries from data folders are shown but not stored: the old entry is gone and nothing takes
    // its place, in the settings or in the save.
    EXPECT_TRUE(settings.foundTerminals.empty());
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(saved.empty());
}

TEST(SystemFolderPicker, SearchGivesTheEntryChosenInTheSearchDialogAndSaves) {
    Settings settings;
    settings.foundTerminals = {"C:\\MT4 A\\", "D:\\表\\"};
    int saves = 0;
    SystemFolderPicker picker(settings, [&] {
        ++saves;
        return true;
    });
    // The same picker is used twice, so a choice left over from the first search would show up as
    // the result of the cancelled one.
    for (const bool choose : {true, false}) {
        SCOPED_TRACE(choose ? "chosen" : "cancelled");
        LoopStep step([&] {
            // The picker does not hand out its dialog, so it is found by its caption and by
            // #32770, the window class of Windows dialogs.
            HWND dialog = FindWindowW(L"#32770", Widen("MT4検索").c_str());
            if (dialog == nullptr) {
                return false;
            }
            if (choose) {
                DoubleClickRow(dialog, 1);
            } else {
                Press(dialog, IDCANCEL);
            }
            return true;
        });
        // Blocks until the step above has closed the dialog, so the step has to be in place first.
        const std::optional<std::string> picked = picker.Search(nullptr);
        EXPECT_EQ(picked, choose ? std::optional<std::string>("D:\\表\\") : std::nullopt);
    }
    EXPECT_EQ(saves, 2);
}

}  // namespace
