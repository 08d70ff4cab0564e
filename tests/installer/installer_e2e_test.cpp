// The built installer and its uninstaller, run as a user runs them, in a Wine profile made fresh
// for this suite (nothing was ever installed there): what lands where, the Apps entry, the
// shortcuts, an upgrade that keeps the user's files, the refusal while the program runs or of a
// folder that is not ours to fill, the uninstaller with and without its question about the
// settings and with shortcuts of another copy, and the desktop choice at the first start.
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/shortcut_win.h"
#include "common/build_defaults.h"
#include "common/product.h"
#include "common/wide_win.h"
#include "e2e/gadget_driver.h"
#include "e2e/shell_links.h"
#include "e2e/ticklark_process.h"
#include "e2e/version_resource.h"
#include "res/resource.h"
#include "res/version.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr wchar_t kUninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ticklark";
constexpr char kShortcut[] = TKL_PRODUCT_NAME ".lnk";
constexpr int kRefusedWhileRunning = 2;
constexpr DWORD kInstallerTime = 120000;

// Our shortcut in a special folder of the user, as a path of wide characters: its name is not in
// the code page the standard library's narrow paths use under Wine.
fs::path ShortcutIn(int csidl) {
    return Widen(ShellFolder(csidl) + "\\" + kShortcut);
}

std::string InstallFolder() {
    return ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Programs\\Ticklark\\";
}

// Every file below `folder`, as relative paths.
std::set<std::string> FilesBelow(const std::string& folder) {
    std::set<std::string> files;
    if (!fs::exists(folder)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.insert(fs::relative(entry.path(), folder).string());
        }
    }
    return files;
}

std::optional<std::wstring> UninstallValue(const wchar_t* name) {
    wchar_t text[1024];
    DWORD size = sizeof text;
    if (RegGetValueW(HKEY_CURRENT_USER, kUninstallKey, name, RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    return text;
}

// Runs the installer with the parameter text and gives its exit code (-1: it did not end).
int RunInstaller(const std::wstring& arguments) {
    ChildProcess installer;
    const std::string path = HostPath("TKL_INSTALLER");
    if (!installer.Start(path, arguments, fs::path(path).parent_path().string())) {
        return -1;
    }
    return installer.WaitForExit(kInstallerTime);
}

// The silent uninstaller as the Apps entry runs it: it copies itself away and starts the copy,
// so the run is over when the copy has removed the uninstaller and, last, the Apps entry.
bool UninstallSilently() {
    const std::string uninstaller = InstallFolder() + "uninstall.exe";
    ChildProcess process;
    return process.Start(uninstaller, L"/S", InstallFolder()) && process.WaitForExit() == 0 &&
           WaitUntil([&] { return !fs::exists(uninstaller) && !UninstallValue(L"DisplayName"); },
                     kInstallerTime);
}

// Nothing installed, as the first case found the fresh profile.
void RemoveInstallation() {
    if (fs::exists(InstallFolder() + "uninstall.exe")) {
        ASSERT_TRUE(UninstallSilently());
    }
    fs::remove_all(InstallFolder());
    ASSERT_FALSE(UninstallValue(L"DisplayName"));
}

class InstallerTest : public ::testing::Test {
  protected:
    void SetUp() override { RemoveInstallation(); }

    void Install() { ASSERT_EQ(RunInstaller(L"/S"), 0); }

    const std::string package_ = HostPath("TKL_PACKAGE_DIR") + "\\";
};

TEST_F(InstallerTest, SilentInstallPutsThePackageInPlaceWithItsShortcutsAndAppsEntry) {
    Install();
    const std::string folder = InstallFolder();
    std::set<std::string> expected = FilesBelow(package_);
    ASSERT_TRUE(expected.contains("Ticklark.exe"));
    ASSERT_TRUE(expected.contains("manual.pdf"));
    expected.insert("uninstall.exe");
    EXPECT_EQ(FilesBelow(folder), expected);
    for (const std::string& file : FilesBelow(package_)) {
        EXPECT_EQ(ReadBytes(folder + file), ReadBytes(package_ + file)) << file;
    }
    // Ticklark.ini shows the built-in server commented out: the built-in one applies.
    EXPECT_NE(ReadBytes(folder + "Ticklark.ini").find(";BaseUrl=" TKL_BUILT_IN_SERVER_BASE_URL),
              std::string::npos);

    const std::wstring program = Widen(folder + "Ticklark.exe");
    for (const int place : {CSIDL_PROGRAMS, CSIDL_DESKTOPDIRECTORY}) {
        EXPECT_EQ(LinkTarget(ShellFolder(place) + "\\" + kShortcut), program) << place;
    }

    EXPECT_EQ(UninstallValue(L"DisplayName"), Widen(TKL_PRODUCT_NAME));
    EXPECT_EQ(UninstallValue(L"DisplayVersion"), Widen(TKL_VERSION_TEXT));
    EXPECT_EQ(UninstallValue(L"Publisher"), Widen(TKL_COMPANY_NAME));
    EXPECT_EQ(UninstallValue(L"UninstallString"), L"\"" + Widen(folder) + L"uninstall.exe\"");
    EXPECT_EQ(UninstallValue(L"QuietUninstallString"),
              L"\"" + Widen(folder) + L"uninstall.exe\" /S");

    // The uninstaller exists only once installed: kept for the host's signature check.
    const std::string kept = ArtifactFolder() + "installed\\";
    fs::create_directories(kept);
    fs::copy_file(folder + "uninstall.exe", kept + "uninstall.exe",
                  fs::copy_options::overwrite_existing);
}

TEST_F(InstallerTest, TheInstallerAndTheInstalledProgramsCarryTheVersion) {
    Install();
    const DWORD versionHigh = MAKELONG(TKL_VERSION_MINOR, TKL_VERSION_MAJOR);
    for (const std::string& file :
         {HostPath("TKL_INSTALLER"), InstallFolder() + "Ticklark.exe",
          InstallFolder() + "system\\tklupdater.exe", InstallFolder() + "uninstall.exe"}) {
        SCOPED_TRACE(file);
        const VersionResource resource(file);
        const VS_FIXEDFILEINFO* fixed = resource.Fixed();
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ(fixed->dwFileVersionMS, versionHigh);
        EXPECT_EQ(fixed->dwProductVersionMS, versionHigh);
        EXPECT_EQ(resource.Text(L"ProductVersion"), Widen(TKL_VERSION_TEXT));
        EXPECT_EQ(resource.Text(L"ProductName"), Widen(TKL_PRODUCT_NAME));
        EXPECT_EQ(resource.Text(L"CompanyName"), Widen(TKL_COMPANY_NAME));
        EXPECT_EQ(resource.Text(L"LegalCopyright"), Widen(TKL_COPYRIGHT));
    }
}

// The PDF viewer of this profile: a stand-in that records what it was asked to open.
class PdfViewer {
  public:
    PdfViewer() {
        fs::copy_file(HostPath("TKL_VIEWER_STAND_IN"), folder_.Path() + "viewer.exe");
        const std::wstring command = L"\"" + Widen(folder_.Path()) + L"viewer.exe\" \"%1\"";
        // The class keys as a whole: Wine reads no user-only classes. The profile is this
        // suite's own.
        RegSetKeyValueW(HKEY_CLASSES_ROOT, L".pdf", nullptr, REG_SZ, L"TicklarkTest.Pdf",
                        sizeof L"TicklarkTest.Pdf");
        RegSetKeyValueW(HKEY_CLASSES_ROOT, L"TicklarkTest.Pdf\\shell\\open\\command", nullptr,
                        REG_SZ, command.c_str(),
                        static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    }
    ~PdfViewer() {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L"TicklarkTest.Pdf");
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L".pdf");
    }

    std::string Opened() const { return ReadBytes(folder_.Path() + "started.txt"); }

  private:
    TempFolder folder_;
};

TEST_F(InstallerTest, TheInstalledProgramsHelpOpensTheInstalledManualOrSaysItCannot) {
    Install();
    const PdfViewer viewer;
    WriteAcceptedSettings(InstallFolder());
    TicklarkProcess ticklark(InstallFolder());
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);

    PostMessageW(gadget, WM_COMMAND, ID_HELP_MANUAL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !viewer.Opened().empty(); }));
    EXPECT_EQ(viewer.Opened(), "\"" + InstallFolder() + "manual.pdf\"\n");

    // Without the file the shell opens nothing: the user is told so.
    fs::remove(InstallFolder() + "manual.pdf");
    PostMessageW(gadget, WM_COMMAND, ID_HELP_MANUAL, 0);
    const std::optional<Message> notOpened = AnswerMessage();
    ASSERT_TRUE(notOpened);
    EXPECT_NE(notOpened->text.find(L"manual.pdf"), std::wstring::npos);
    EXPECT_EQ(viewer.Opened(), "\"" + InstallFolder() + "manual.pdf\"\n");

    PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
    EXPECT_EQ(ticklark.WaitForExit(), 0);
}

TEST_F(InstallerTest, NeitherInstallerNorUninstallerRunsWhileTheProgramRuns) {
    ProgramCopy running;
    running.PointAtServer(kClosedServerUrl);
    WriteAcceptedSettings(running.Folder());
    TicklarkProcess ticklark(running);
    ASSERT_NE(StartAndWaitForGadget(ticklark), nullptr);

    EXPECT_EQ(RunInstaller(L"/S"), kRefusedWhileRunning);
    EXPECT_FALSE(fs::exists(InstallFolder()));
    EXPECT_FALSE(UninstallValue(L"DisplayName"));

    // An installed copy stays whole: the uninstaller, run in place so that its exit code is
    // its own, refuses too.
    HWND gadget = FindWindowW(kDialogClass, kGadgetTitle);
    PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
    ASSERT_EQ(ticklark.WaitForExit(), 0);
    Install();
    const std::set<std::string> installed = FilesBelow(InstallFolder());
    TicklarkProcess again(running);
    ASSERT_NE(StartAndWaitForGadget(again), nullptr);
    ChildProcess uninstaller;
    ASSERT_TRUE(uninstaller.Start(
        InstallFolder() + "uninstall.exe",
        L"/S _?=" + Widen(InstallFolder().substr(0, InstallFolder().size() - 1)), InstallFolder()));
    EXPECT_EQ(uninstaller.WaitForExit(kInstallerTime), kRefusedWhileRunning);
    EXPECT_EQ(FilesBelow(InstallFolder()), installed);
    EXPECT_TRUE(UninstallValue(L"DisplayName"));
}

TEST_F(InstallerTest, AnUpgradeKeepsTheUsersSettingsAndIniAndRenewsTheProgram) {
    Install();
    const std::string folder = InstallFolder();
    fs::create_directories(folder + "setting");
    const std::string settings = "modified settings\r\n\x01\x02";
    WriteBytes(folder + "setting\\iasetting.dat", settings);
    const std::string ini = "[server]\r\nBaseUrl=http://192.0.2.1/sv_ticklark/websys/\r\n";
    WriteBytes(folder + "Ticklark.ini", ini);
    WriteBytes(folder + "Ticklark.exe", "an older program");

    Install();
    EXPECT_EQ(ReadBytes(folder + "setting\\iasetting.dat"), settings);
    EXPECT_EQ(ReadBytes(folder + "Ticklark.ini"), ini);
    EXPECT_EQ(ReadBytes(folder + "Ticklark.exe"), ReadBytes(package_ + "Ticklark.exe"));
}

TEST_F(InstallerTest, SilentUninstallRemovesTheProgramAndItsShortcutsAndKeepsTheSettings) {
    Install();
    const std::string folder = InstallFolder();
    fs::create_directories(folder + "setting");
    WriteBytes(folder + "setting\\iasetting.dat", "settings");
    // What the programs write beside their files, and the start-up shortcut of the setup.
    WriteBytes(folder + "system\\ialweb.dat", "page");
    WriteBytes(folder + "Ticklark.exe.old", "replaced program");
    fs::create_directories(folder + "system\\update-staging");
    WriteBytes(folder + "system\\update-staging\\Ticklark.exe", "staged");
    fs::create_directories(ShellFolder(CSIDL_STARTUP));
    fs::copy_file(ShortcutIn(CSIDL_DESKTOPDIRECTORY), ShortcutIn(CSIDL_STARTUP));

    ASSERT_TRUE(UninstallSilently());
    EXPECT_EQ(FilesBelow(folder), std::set<std::string>{"setting\\iasetting.dat"});
    EXPECT_EQ(ReadBytes(folder + "setting\\iasetting.dat"), "settings");
    EXPECT_FALSE(UninstallValue(L"DisplayName"));
    for (const int place : {CSIDL_PROGRAMS, CSIDL_DESKTOPDIRECTORY, CSIDL_STARTUP}) {
        EXPECT_FALSE(fs::exists(ShortcutIn(place))) << place;
    }
}

// Every entry below `folder` (files and folders), as relative paths.
std::set<std::wstring> EntriesBelow(const fs::path& folder) {
    std::set<std::wstring> entries;
    if (fs::exists(folder)) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            entries.insert(fs::relative(entry.path(), folder).wstring());
        }
    }
    return entries;
}

// The installer overwrites same-named files and its uninstaller deletes what it installed: among
// files of something else it would destroy them. A folder whose name code page 932 lacks would
// hold a program that cannot run. Silently (the folder page keeps its "次へ" disabled) the run
// ends with error level 2 and nothing written.
TEST_F(InstallerTest, AnInstallIntoAFolderOfOtherFilesOrANameOutsideTheCodePageIsRefused) {
    const fs::path programs = Widen(ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Programs");
    const fs::path usual = programs / L"Ticklark";
    struct Case {
        const char* name;
        fs::path folder;
        std::vector<std::string> present;  // files there before, relative
        int exitCode;
    };
    const Case cases[] = {
        {"another program's files", usual, {"other.exe", "setting\\iasetting.dat"}, 2},
        {"a name with a Latin accent", programs / L"Jos\u00e9" / L"Ticklark", {}, 2},
        {"a name with Chinese letters", programs / L"\u5F20\u4F1F", {}, 2},
        {"an empty folder", usual, {}, 0},
        {"an earlier copy", usual, {"Ticklark.exe", "setting\\iasetting.dat"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveInstallation();
        fs::create_directories(c.folder);
        for (const std::string& file : c.present) {
            fs::create_directories((c.folder / file).parent_path());
            std::ofstream(c.folder / file, std::ios::binary) << file;
        }
        const std::set<std::wstring> before = EntriesBelow(c.folder);

        EXPECT_EQ(RunInstaller(L"/S /D=" + c.folder.wstring()), c.exitCode);
        const bool installed = c.exitCode == 0;
        EXPECT_EQ(fs::exists(c.folder / "uninstall.exe"), installed);
        EXPECT_EQ(UninstallValue(L"DisplayName").has_value(), installed);
        EXPECT_EQ(fs::exists(ShortcutIn(CSIDL_PROGRAMS)), installed);
        if (!installed) {
            EXPECT_EQ(EntriesBelow(c.folder), before);
        }
        for (const std::string& file : c.present) {
            if (file != "Ticklark.exe") {
                std::ifstream kept(c.folder / file, std::ios::binary);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), file);
            }
        }
        fs::remove_all(programs / L"Jos\u00e9");
        fs::remove_all(programs / L"\u5F20\u4F1F");
    }
}

// The uninstaller removes a shortcut of our names only when it starts this installation: one
// may start another copy, and a desktop "Harrowby.lnk" is none of ours.
TEST_F(InstallerTest, UninstallLeavesShortcutsThatStartAnotherCopyAlone) {
    Install();
    const ProgramCopy other;
    const std::string otherProgram = other.Folder() + "Ticklark.exe";
    const std::string thisProgram = InstallFolder() + "Ticklark.exe";
    struct Link {
        int place;
        const char* name;
        const std::string& target;
        bool removed;
    };
    const Link links[] = {
        {CSIDL_STARTUP, kShortcut, otherProgram, false},
        {CSIDL_STARTUP, "Harrowby.lnk", otherProgram, false},
        {CSIDL_DESKTOPDIRECTORY, kShortcut, otherProgram, false},
        {CSIDL_DESKTOPDIRECTORY, "Harrowby.lnk", thisProgram, false},
        {CSIDL_PROGRAMS, kShortcut, thisProgram, true},  // the installer's own
    };
    for (const Link& link : links) {
        fs::create_directories(ShellFolder(link.place));
        ASSERT_TRUE(
            CreateShortcut(ShellFolder(link.place) + "\\" + link.name, link.target, "", "", ""));
    }

    ASSERT_TRUE(UninstallSilently());
    for (const Link& link : links) {
        const std::string path = ShellFolder(link.place) + "\\" + link.name;
        SCOPED_TRACE(path);
        EXPECT_EQ(fs::exists(Widen(path)), !link.removed);
        fs::remove(Widen(path));
    }
}

// A first start after the installer: its setup offers the desktop shortcut ticked unless the
// user left it out in the installer ("/NODESKTOP" silently). An earlier choice does not stick.
TEST_F(InstallerTest, TheFirstRunSetupOffersTheDesktopShortcutUnlessTheInstallerLeftItOut) {
    struct Case {
        const wchar_t* arguments;
        bool desktop;
    };
    const Case cases[] = {{L"/S /NODESKTOP", false}, {L"/S", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.arguments));
        fs::remove(ShortcutIn(CSIDL_DESKTOPDIRECTORY));
        ASSERT_EQ(RunInstaller(c.arguments), 0);
        EXPECT_EQ(fs::exists(ShortcutIn(CSIDL_DESKTOPDIRECTORY)), c.desktop);
        fs::remove_all(InstallFolder() + "setting");  // a first start

        TicklarkProcess ticklark(InstallFolder());
        ASSERT_TRUE(ticklark.Start());
        HWND terms = WaitForWindow(kDialogClass, kTermsTitle);
        ASSERT_NE(terms, nullptr);
        SendMessageW(GetDlgItem(terms, IDC_TERMS_AGREE), BM_CLICK, 0, 0);
        SendMessageW(GetDlgItem(terms, IDCANCEL), BM_CLICK, 0, 0);
        HWND setup = WaitForWindow(kDialogClass, kSetupTitle);
        ASSERT_NE(setup, nullptr);
        EXPECT_EQ(SendDlgItemMessageW(setup, IDC_FIRST_DESKTOP, BM_GETCHECK, 0, 0),
                  c.desktop ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(SendDlgItemMessageW(setup, IDC_FIRST_STARTUP, BM_GETCHECK, 0, 0), BST_CHECKED);
        // Closed with no box ticked: the setup makes nothing.
        for (const int box : {IDC_FIRST_STARTUP, IDC_FIRST_DESKTOP}) {
            SendDlgItemMessageW(setup, box, BM_SETCHECK, BST_UNCHECKED, 0);
        }
        PostMessageW(GetDlgItem(setup, IDCANCEL), BM_CLICK, 0, 0);
        HWND gadget = WaitForWindow(kDialogClass, kGadgetTitle);
        ASSERT_NE(gadget, nullptr);
        PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
        EXPECT_EQ(ticklark.WaitForExit(), 0);
    }
}

// The uninstaller's window and its message box share the caption (NSIS may end it with a
// blank); the box is the owned one.
HWND UninstallerWindow(bool messageBox) {
    struct Search {
        bool messageBox;
        HWND found;
    } search{messageBox, nullptr};
    EnumWindows(
        [](HWND window, LPARAM context) {
            auto* search = reinterpret_cast<Search*>(context);
            wchar_t title[128] = L"";
            GetWindowTextW(window, title, 128);
            const bool owned = GetWindow(window, GW_OWNER) != nullptr;
            if (IsWindowVisible(window) &&
                std::wstring(title).starts_with(Widen(TKL_PRODUCT_NAME) + L" アンインストール") &&
                owned == search->messageBox) {
                search->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(InstallerTest, TheUninstallerAsksAboutTheSettingsAndRemovesThemOnYes) {
    Install();
    const std::string folder = InstallFolder();
    fs::create_directories(folder + "setting");
    WriteBytes(folder + "setting\\iasetting.dat", "settings");

    ChildProcess uninstaller;
    ASSERT_TRUE(uninstaller.Start(folder + "uninstall.exe", L"", folder));
    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (window = UninstallerWindow(false)) != nullptr; }, 30000));
    Press(window, IDOK);  // "アンインストール" on the confirmation page
    HWND question = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (question = UninstallerWindow(true)) != nullptr; }, 30000));
    EXPECT_NE(ControlText(GetDlgItem(question, 0xFFFF)).find(L"setting"), std::wstring::npos);
    PostMessageW(question, WM_COMMAND, IDYES, 0);
    // "閉じる" once the removal is done.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(GetDlgItem(window, IDOK)); }, 30000));
    Press(window, IDOK);
    EXPECT_TRUE(WaitForWindowGone(window));
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
