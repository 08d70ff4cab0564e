// Finding terminals under Wine: the data folders of the test prefix's roaming profile, the walk
// over fixed drives on its own thread (a drive letter mapped to a fake tree), and the shell's
// folder browser.
#include "mt4/terminal_discovery_win.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/os.h"
#include "fake_terminal.h"
#include "support/loop_step_win.h"
#include "support/temp_folder.h"
#include "terminal_search_support_win.h"
#include "ui/app_messages.h"

namespace {

std::vector<std::string> Sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

TEST(DiscoverTerminalsByOrigin, AddsAnEntryForEveryDataFolderWithAnOrigin) {
    struct Case {
        const char* what;
        bool hasOrigin;
        std::u16string installation;
        bool locked;  // held open by another so that it cannot be read
        std::string entryBeforeBar;
    };
    const Case cases[] = {
        {"plain", true, u"C:\\Program Files\\MetaTrader 4", false,
         "C:\\Program Files\\MetaTrader 4"},
        {"japanese", true, u"D:\\メタトレーダー 表", false, "D:\\メタトレーダー 表"},
        {"unreadable", true, u"C:\\MT4", true, ""},
        {"no origin", false, u"", false, ""},
    };
    std::vector<std::unique_ptr<ProfileDataFolder>> folders;
    std::vector<HANDLE> locks;
    std::vector<std::string> expected = {"kept"};
    for (const Case& c : cases) {
        folders.push_back(std::make_unique<ProfileDataFolder>());
        const ProfileDataFolder& folder = *folders.back();
        if (c.hasOrigin) {
            folder.WriteOrigin(c.installation);
            expected.push_back(c.entryBeforeBar + "|" + folder.Path());
        }
        if (c.locked) {
            locks.push_back(CreateFileW(Widen(folder.Origin()).c_str(), GENERIC_READ, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
            ASSERT_NE(locks.back(), INVALID_HANDLE_VALUE);
        }
    }

    std::vector<std::string> entries = {"kept"};
    const bool discovered = mt4::DiscoverTerminalsByOrigin(entries);
    for (HANDLE lock : locks) {
        CloseHandle(lock);
    }
    EXPECT_TRUE(discovered);
    // Only this test's data folders: the prefix may hold others.
    std::vector<std::string> ours;
    for (const std::string& entry : entries) {
        if (entry == "kept" || entry.find(ProfileDataFolder::NamePrefix()) != std::string::npos) {
            ours.push_back(entry);
        }
    }
    ASSERT_FALSE(ours.empty());
    EXPECT_EQ(ours.front(), "kept");  // appended to what was there
    EXPECT_EQ(Sorted(ours), Sorted(expected));
}

// A window that records what a scan tells it, for the thread that made it.
class ScanListener {
  public:
    explicit ScanListener(mt4::TerminalDriveScan& scan, std::vector<std::string>& found)
        : scan_(scan), found_(found) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &ScanListener::Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TklScanListener";
        RegisterClassW(&windowClass);
        window = CreateWindowW(L"TklScanListener", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~ScanListener() { DestroyWindow(window); }
    ScanListener(const ScanListener&) = delete;
    ScanListener& operator=(const ScanListener&) = delete;

    // Handles messages until the scan finished; false when it did not within 30 seconds.
    bool WaitUntilFinished() {
        const int64_t deadline = os::MonotonicMilliseconds() + 30000;
        while (!finished && os::MonotonicMilliseconds() < deadline) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
        }
        return finished;
    }

    HWND window = nullptr;
    bool finished = false;
    // "<folder> at <number found>, walking <current folder>" for each report.
    std::vector<std::string> reports;

  private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<ScanListener*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        switch (message) {
            case app_message::kTerminalFound:
                // As the search dialog does: the window's thread alone appends to the list.
                for (std::string& folder : self->scan_.TakeFoundFolders()) {
                    self->found_.push_back(std::move(folder));
                }
                self->reports.push_back(self->found_.back() + " at " +
                                        std::to_string(self->found_.size()) + ", walking " +
                                        self->scan_.CurrentFolder());
                return 0;
            case app_message::kScanFinished:
                EXPECT_FALSE(self->finished);
                self->finished = true;
                self->scan_.CloseThread();
                return 0;
            default:
                return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    }

    mt4::TerminalDriveScan& scan_;
    std::vector<std::string>& found_;
};

class TerminalDriveScanTest : public ::testing::Test {
  protected:
    TempFolder fixedFolder;
    TempFolder removableFolder;
    WineDrive fixed{fixedFolder.Path(), DRIVE_FIXED};
    WineDrive removable{removableFolder.Path(), DRIVE_REMOVABLE};
    std::vector<std::string> found = {"C:\\before\\"};
};

TEST_F(TerminalDriveScanTest, WalksTheFixedDrivesAndReportsEachInstallationAsItIsFound) {
    ASSERT_TRUE(fixed.Mapped() && removable.Mapped());
    ASSERT_EQ(GetDriveTypeW(Widen(fixed.Root()).c_str()), static_cast<UINT>(DRIVE_FIXED));
    ASSERT_EQ(GetDriveTypeW(Widen(removable.Root()).c_str()), static_cast<UINT>(DRIVE_REMOVABLE));
    os::MakeFolder(fixedFolder.Path() + "brokers");
    MakeFakeTerminal(fixedFolder.Path() + "MT4\\", 5);
    MakeFakeTerminal(fixedFolder.Path() + "brokers\\FX 表\\", 4);
    MakeFakeTerminal(fixedFolder.Path() + "partial\\", 3);
    MakeFakeTerminal(removableFolder.Path() + "MT4\\", 5);

    mt4::TerminalDriveScan scan({WineDrive::UnusedRoot(), removable.Root(), fixed.Root()});
    ScanListener listener(scan, found);
    ASSERT_TRUE(scan.Start(listener.window));
    EXPECT_TRUE(scan.Running());
    EXPECT_FALSE(scan.Start(listener.window));  // one at a time
    ASSERT_TRUE(listener.WaitUntilFinished());
    EXPECT_FALSE(scan.Running());

    const std::vector<std::string> installations = {fixed.Root() + "MT4\\",
                                                    fixed.Root() + "brokers\\FX 表\\"};
    ASSERT_EQ(found.size(), 1 + installations.size());
    EXPECT_EQ(found.front(), "C:\\before\\");  // appended to what was there
    EXPECT_EQ(Sorted({found.begin() + 1, found.end()}), Sorted(installations));
    // Each report tells one more folder, while the walk is in it.
    ASSERT_EQ(listener.reports.size(), installations.size());
    for (size_t i = 0; i < installations.size(); ++i) {
        EXPECT_EQ(listener.reports[i],
                  found[i + 1] + " at " + std::to_string(i + 2) + ", walking " + found[i + 1]);
    }
}

TEST_F(TerminalDriveScanTest, StopAndWaitEndsAScanThatWaitsInsideItsReport) {
    ASSERT_TRUE(fixed.Mapped());
    MakeFakeTerminal(fixedFolder.Path(), 5);  // the drive's root is the first installation
    os::MakeFolder(fixedFolder.Path() + "deep");
    MakeFakeTerminal(fixedFolder.Path() + "deep\\MT4\\", 5);

    mt4::TerminalDriveScan scan({fixed.Root()});
    ScanListener listener(scan, found);
    ASSERT_TRUE(scan.Start(listener.window));
    ASSERT_TRUE(WaitForSentMessage());  // the first report, unanswered
    scan.StopAndWait();
    EXPECT_FALSE(scan.Running());
    EXPECT_TRUE(listener.finished);
    EXPECT_EQ(listener.reports,
              std::vector<std::string>{fixed.Root() + " at 2, walking " + fixed.Root()});
    EXPECT_EQ(found, (std::vector<std::string>{"C:\\before\\", fixed.Root()}));
}

// The text of the folder selected in the browser's tree; empty without a tree or selection.
std::string SelectedFolderName(HWND browser) {
    HWND tree = nullptr;  // a direct child or deeper, as the shell's versions differ
    EnumChildWindows(
        browser,
        [](HWND child, LPARAM found) {
            wchar_t name[64] = L"";
            GetClassNameW(child, name, 64);
            if (std::wstring(name) != WC_TREEVIEWW) {
                return TRUE;
            }
            *reinterpret_cast<HWND*>(found) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&tree));
    if (tree == nullptr) {
        return "";
    }
    wchar_t text[MAX_PATH] = L"";
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = TreeView_GetSelection(tree);
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    return item.hItem != nullptr && TreeView_GetItem(tree, &item) ? Narrow(text) : "";
}

// The shell's folder browser, driven as the user does.
class BrowseForTerminalFolderTest : public ::testing::Test {
  protected:
    // Runs the browser; `inBrowser` gets its window and the text of every static in it, and
    // answers with the button to press, or with 0 to be asked again a moment later.
    std::optional<std::string> Browse(
        const std::function<int(HWND browser, const std::vector<std::string>& texts)>& inBrowser) {
        LoopStep step([&] {
            HWND browser = VisibleDialogOfThisThread();
            if (browser == nullptr) {
                return false;
            }
            std::vector<std::string> texts;
            EnumChildWindows(
                browser,
                [](HWND child, LPARAM list) {
                    wchar_t text[256] = L"";
                    GetWindowTextW(child, text, 256);
                    reinterpret_cast<std::vector<std::string>*>(list)->push_back(Narrow(text));
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&texts));
            const int button = inBrowser(browser, texts);
            if (button == 0) {
                return false;
            }
            PostMessageW(browser, WM_COMMAND, button, 0);
            return true;
        });
        return mt4::BrowseForTerminalFolder(nullptr);
    }

    TempFolder folder;
};

TEST_F(BrowseForTerminalFolderTest, GivesTheChosenFolderWithABackslashAndNothingOnCancel) {
    const std::string chosen = folder.Path() + "MT4 表";
    os::MakeFolder(chosen);
    std::vector<std::string> shown;
    int step = 0;
    const std::optional<std::string> picked = Browse([&](HWND browser, const auto& texts) {
        shown = texts;
        if (SelectedFolderName(browser) == "MT4 表") {
            return IDOK;
        }
        // A browser that has only just opened may not have its tree filled yet and keep the
        // desktop selected: choose again, a second apart (each choice refills the tree, which
        // on a busy machine can take longer than a step), and give up after half a minute.
        constexpr int kStepsPerChoice = 20;
        constexpr int kStepsAtMost = 600;
        if (step >= kStepsAtMost) {
            ADD_FAILURE() << "the browser never showed the folder chosen";
            return IDCANCEL;
        }
        if (step++ % kStepsPerChoice == 0) {
            SendMessageW(browser, BFFM_SETSELECTIONW, TRUE,
                         reinterpret_cast<LPARAM>(Widen(chosen).c_str()));
        }
        return 0;
    });
    EXPECT_NE(std::find(shown.begin(), shown.end(), "MT4フォルダを選択して下さい"), shown.end());
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, chosen + "\\");

    EXPECT_FALSE(Browse([](HWND, const auto&) { return IDCANCEL; }).has_value());
}

}  // namespace
