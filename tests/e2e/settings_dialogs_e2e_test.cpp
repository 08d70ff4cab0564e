// The first-run setup and the general settings of the real program: the setup after the terms on
// a first start and from the menu, the shortcuts it makes in the Wine profile's start-up folder
// and desktop, the start-up registration of the settings, the rank typed and what a changed one
// does, and the alerts that go on while a dialog is open. Pictures of both dialogs go to the
// artifacts.
#include <windows.h>

#include <objidl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calendar/indicator_store.h"
#include "common/save_report.h"
#include "common/wide_win.h"
#include "e2e/gadget_driver.h"
#include "e2e/shell_links.h"
#include "e2e/ticklark_process.h"
#include "gadget/tray_icon_win.h"
#include "model/settings_file.h"
#include "mt4/auto_trade_list.h"
#include "res/resource.h"
#include "ui/app_messages.h"

namespace {

constexpr wchar_t kSettingsTitle[] = L"一般設定";

constexpr wchar_t kStartupAdded[] = L"ティックラークをPC起動時に同時起動するように設定しました。";
constexpr wchar_t kDesktopAdded[] = L"ティックラークをデスクトップに作成しました。";

bool Checked(HWND dialog, int box) {
    return SendMessageW(GetDlgItem(dialog, box), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The Wine profile's start-up folder and desktop, without the program's shortcuts before and
// after each test. They must be real folders of the test prefix (cmake/wine-run.sh makes them
// so): Wine links them to the host's home folder, where the shortcuts must not go.
class ShortcutFoldersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const std::string& folder : {startup, desktop}) {
            const DWORD attributes = GetFileAttributesW(Widen(folder).c_str());
            ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << folder;
            ASSERT_EQ(attributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u)
                << folder << " is a link out of the Wine prefix";
        }
        RemoveShortcuts();
    }
    void TearDown() override { RemoveShortcuts(); }

    void RemoveShortcuts() const {
        for (const std::string& path :
             {StartupShortcut(), OlderStartupShortcut(), DesktopShortcut()}) {
            DeleteFileW(Widen(path).c_str());
        }
    }

    std::string StartupShortcut() const { return startup + "\\ティックラーク.lnk"; }
    std::string OlderStartupShortcut() const { return startup + "\\Harrowby.lnk"; }
    std::string DesktopShortcut() const { return desktop + "\\ティックラーク.lnk"; }
    std::wstring ProgramFile() const { return Widen(program.Folder() + "Ticklark.exe"); }

    static bool Exists(const std::string& path) {
        return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    const std::string startup = ShellFolder(CSIDL_STARTUP);
    const std::string desktop = ShellFolder(CSIDL_DESKTOPDIRECTORY);
    ProgramCopy program;
    TicklarkProcess ticklark{program};
};

// A first start: no settings file. Accepts the terms and returns the setup dialog.
class FirstRunSetupTest : public ShortcutFoldersTest {
  protected:
    HWND StartAndAcceptTheTerms() {
        EXPECT_TRUE(ticklark.Start());
        HWND terms = WaitForWindow(kDialogClass, kTermsTitle);
        EXPECT_NE(terms, nullptr);
        if (terms == nullptr) {
            return nullptr;
        }
        SendMessageW(GetDlgItem(terms, IDC_TERMS_AGREE), BM_CLICK, 0, 0);
        Press(terms, IDCANCEL);
        return WaitForWindow(kDialogClass, kSetupTitle);
    }

    // The messages until the gadget appears (null when it does not within 30 s), each answered.
    std::vector<Message> MessagesBeforeTheGadget(HWND& gadget) {
        std::vector<Message> messages;
        gadget = nullptr;
        for (DWORD waited = 0; waited <= 30000 && ticklark.IsRunning(); waited += 50) {
            HWND shown = FindWindowW(kDialogClass, kGadgetTitle);
            if (shown != nullptr && IsWindowVisible(shown)) {
                gadget = shown;
                break;
            }
            if (FindMessageBox() != nullptr) {
                if (const std::optional<Message> message = AnswerMessage()) {
                    messages.push_back(*message);
                }
            }
            Sleep(50);
        }
        return messages;
    }

    void CloseGadget(HWND gadget) {
        PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
        EXPECT_EQ(ticklark.WaitForExit(), 0);
    }
};

TEST_F(FirstRunSetupTest, ComesAfterTheTermsAndMakesBothShortcutsThatStartTheProgram) {
    HWND setup = StartAndAcceptTheTerms();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(FindWindowW(kDialogClass, kGadgetTitle), nullptr);  // the gadget comes after it
    EXPECT_TRUE(Checked(setup, IDC_FIRST_STARTUP));
    EXPECT_TRUE(Checked(setup, IDC_FIRST_DESKTOP));
    EXPECT_EQ(ControlText(GetDlgItem(setup, IDCANCEL)), L"閉じる");
    EXPECT_EQ(GetDlgItem(setup, IDOK), nullptr);
    SaveDialogPicture(setup, "dialog-first-run-setup");

    Press(setup, IDCANCEL);
    HWND gadget = nullptr;
    const std::vector<Message> messages = MessagesBeforeTheGadget(gadget);
    ASSERT_NE(gadget, nullptr);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, kStartupAdded);
    EXPECT_TRUE(messages[0].icon);
    EXPECT_EQ(messages[1].text, kDesktopAdded);
    EXPECT_TRUE(messages[1].icon);

    EXPECT_EQ(LinkTarget(StartupShortcut()), ProgramFile());
    EXPECT_EQ(LinkTarget(DesktopShortcut()), ProgramFile());
    EXPECT_FALSE(Exists(OlderStartupShortcut()));
    CloseGadget(gadget);
}

TEST_F(FirstRunSetupTest, AStartupShortcutAlreadyThereGivesOnlyTheDesktopMessage) {
    WriteBytes(StartupShortcut(), "the user's own");
    HWND setup = StartAndAcceptTheTerms();
    ASSERT_NE(setup, nullptr);
    Press(setup, IDCANCEL);
    HWND gadget = nullptr;
    const std::vector<Message> messages = MessagesBeforeTheGadget(gadget);
    ASSERT_NE(gadget, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kDesktopAdded);
    EXPECT_EQ(ReadBytes(StartupShortcut()), "the user's own");
    EXPECT_EQ(LinkTarget(DesktopShortcut()), ProgramFile());
    CloseGadget(gadget);
}

TEST_F(FirstRunSetupTest, TheMenuShowsTheSetupAgainAndAnUntickedBoxMakesNothing) {
    program.PointAtServer(kClosedServerUrl);
    WriteAcceptedSettings(program.Folder());
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    EXPECT_EQ(FindWindowW(kDialogClass, kSetupTitle), nullptr);  // not a first start

    PostMessageW(gadget, WM_COMMAND, ID_FIRST_RUN_SETUP, 0);
    HWND setup = WaitForWindow(kDialogClass, kSetupTitle);
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(Checked(setup, IDC_FIRST_STARTUP));
    EXPECT_TRUE(Checked(setup, IDC_FIRST_DESKTOP));
    SendMessageW(GetDlgItem(setup, IDC_FIRST_DESKTOP), BM_CLICK, 0, 0);
    // The close box closes it as the button does.
    PostMessageW(setup, WM_SYSCOMMAND, SC_CLOSE, 0);
    const std::optional<Message> message = AnswerMessage();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->text, kStartupAdded);
    ASSERT_TRUE(WaitForWindowGone(setup));
    EXPECT_EQ(FindMessageBox(), nullptr);
    EXPECT_EQ(LinkTarget(StartupShortcut()), ProgramFile());
    EXPECT_FALSE(Exists(DesktopShortcut()));
    CloseGadget(gadget);
}

// The gadget past the terms, with releases and auto-trade entries of its own and the data server
// at a closed port, so that no download changes the files the tests read.
class GeneralSettingsTest : public ShortcutFoldersTest {
  protected:
    void SetUp() override {
        ShortcutFoldersTest::SetUp();
        program.PointAtServer(kClosedServerUrl);
        settings.alertRank = 3;
    }

    std::string SettingFile(const char* name) const {
        return program.Folder() + "setting\\" + name;
    }

    // Releases of importance 1 to 7 a day from now, their alerts as rank 3 sets them, and an
    // armed auto-trade entry for one of them.
    void WriteReleasesAndAutoTrade() {
        IndicatorStore store;
        for (int importance = 1; importance <= 7; ++importance) {
            IndicatorRecord record;
            record.name = "指標" + std::to_string(importance);
            record.country = 7;
            record.importance = importance;
            record.alertOn = importance >= 3;
            record.releaseTime = std::time(nullptr) + 86400 + 60 * importance;
            store.add(record, settings.nextRecordId);
        }
        store.save(SettingFile("iaindex2.dat"));
        AutoTradeList autoTrade;
        autoTrade.FindOrCreate(store.records().begin()->second.id).words[1] = 4;
        autoTrade.Save(SettingFile("iaacm.dat"));
    }

    std::map<int, bool> SavedAlerts() const {
        IndicatorStore store;
        int32_t nextId = 0;
        store.load(SettingFile("iaindex2.dat"), std::time(nullptr), nextId);
        std::map<int, bool> alerts;
        for (const auto& [key, record] : store.records()) {
            alerts[record.importance] = record.alertOn;
        }
        return alerts;
    }

    Settings SavedSettings() const {
        Settings saved;
        SettingsFile::Load(program.SettingsPath(), saved);
        return saved;
    }

    // Chosen from the menu, as the popup menu hands its command to the gadget.
    static HWND OpenSettings(HWND gadget) {
        PostMessageW(gadget, WM_COMMAND, ID_GENERAL_SETTINGS, 0);
        return WaitForWindow(kDialogClass, kSettingsTitle);
    }

    static void TypeRank(HWND dialog, const wchar_t* text) {
        SendMessageW(GetDlgItem(dialog, IDC_ALERT_RANK), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(text));
    }

    static bool Close(HWND dialog, int button) {
        Press(dialog, button);
        return WaitForWindowGone(dialog);
    }

    void Exit(HWND gadget) {
        PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
        EXPECT_EQ(ticklark.WaitForExit(), 0);
    }

    Settings settings;
};

TEST_F(GeneralSettingsTest, ShowsTheSettingsAndCancelChangesNothing) {
    settings.newsBalloon = false;
    settings.playSoundDirect = 1;
    WriteAcceptedSettings(program.Folder(), settings);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    HWND dialog = OpenSettings(gadget);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ControlText(GetDlgItem(dialog, IDC_ALERT_RANK)), L"3");
    const std::map<int, bool> boxes = {
        {IDC_AUTO_TIME_ADJUST, true}, {IDC_NEWS_SOUND, true},     {IDC_NEWS_BALLOON, false},
        {IDC_NOTICE_SOUND, true},     {IDC_NOTICE_BALLOON, true}, {IDC_PLAY_SOUND_DIRECT, true},
    };
    for (const auto& [box, ticked] : boxes) {
        EXPECT_EQ(Checked(dialog, box), ticked) << box;
    }
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_NEWS_BALLOON)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_NOTICE_SOUND)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_NOTICE_BALLOON)));
    EXPECT_EQ(ControlText(GetDlgItem(dialog, IDCANCEL)), L"ｷｬﾝｾﾙ");
    SaveDialogPicture(dialog, "dialog-general-settings");

    const std::string before = ReadBytes(program.SettingsPath());
    for (const auto& [box, ticked] : boxes) {
        SendMessageW(GetDlgItem(dialog, box), BM_CLICK, 0, 0);
    }
    TypeRank(dialog, L"7");
    ASSERT_TRUE(Close(dialog, IDCANCEL));
    EXPECT_EQ(ReadBytes(program.SettingsPath()), before);

    // Opened again, it shows the settings, not what was cancelled.
    dialog = OpenSettings(gadget);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ControlText(GetDlgItem(dialog, IDC_ALERT_RANK)), L"3");
    EXPECT_FALSE(Checked(dialog, IDC_NEWS_BALLOON));
    ASSERT_TRUE(Close(dialog, IDCANCEL));
    Exit(gadget);
}

// The visible windows of the popup menu's class, any process's.
int OpenMenus() {
    int menus = 0;
    for (HWND menu = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); menu != nullptr;
         menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)) {
        menus += IsWindowVisible(menu) ? 1 : 0;
    }
    return menus;
}

// The tray tells the gadget of clicks while its dialog is open: the dialog comes to the front
// instead of a second menu over it (a second settings dialog would undo the first's choices),
// and a double click does not hide the gadget under it.
TEST_F(GeneralSettingsTest, TrayClicksDuringTheDialogBringItToTheFront) {
    WriteAcceptedSettings(program.Folder(), settings);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    HWND dialog = OpenSettings(gadget);
    ASSERT_NE(dialog, nullptr);
    for (const LPARAM event : {WM_RBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONUP}) {
        SCOPED_TRACE(event);
        PostMessageW(gadget, app_message::kTrayCallback, 0, event);
        EXPECT_TRUE(WaitUntil([dialog] { return GetForegroundWindow() == dialog; }, 3000));
        Sleep(500);  // time for a menu to open, were it going to
        EXPECT_EQ(OpenMenus(), 0);
        EXPECT_TRUE(IsWindowVisible(gadget));
        EXPECT_EQ(FindWindowExW(nullptr, dialog, kDialogClass, kSettingsTitle), nullptr);
    }
    ASSERT_TRUE(Close(dialog, IDCANCEL));
    Exit(gadget);
}

TEST_F(GeneralSettingsTest, OkStoresTheBoxesAndTheRankAsTyped) {
    settings.alertRank = 9;
    WriteAcceptedSettings(program.Folder(), settings);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    HWND dialog = OpenSettings(gadget);
    ASSERT_NE(dialog, nullptr);
    // The arrow keys move the rank within 0 to 10.
    HWND rank = GetDlgItem(dialog, IDC_ALERT_RANK);
    for (const wchar_t* expected : {L"10", L"10"}) {
        PostMessageW(rank, WM_KEYDOWN, VK_UP, 0);
        PostMessageW(rank, WM_KEYUP, VK_UP, 0xC0000000);
        EXPECT_TRUE(WaitUntil([&] { return ControlText(rank) == expected; }, 3000));
    }
    SendMessageW(GetDlgItem(dialog, IDC_NEWS_SOUND), BM_CLICK, 0, 0);
    SendMessageW(GetDlgItem(dialog, IDC_AUTO_TIME_ADJUST), BM_CLICK, 0, 0);
    TypeRank(dialog, L"15");
    ASSERT_TRUE(Close(dialog, IDOK));
    Settings saved = SavedSettings();
    EXPECT_EQ(saved.alertRank, 15);
    EXPECT_FALSE(saved.newsSound);
    EXPECT_FALSE(saved.autoTimeAdjust);
    EXPECT_TRUE(saved.newsBalloon);

    // Shown again as stored, and text that is no number is taken as 0.
    dialog = OpenSettings(gadget);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ControlText(GetDlgItem(dialog, IDC_ALERT_RANK)), L"15");
    TypeRank(dialog, L"ten");
    ASSERT_TRUE(Close(dialog, IDOK));
    EXPECT_EQ(SavedSettings().alertRank, 0);
    Exit(gadget);
}

TEST_F(GeneralSettingsTest, AChangedRankReMarksTheReleasesAndEmptiesTheAutoTradeFile) {
    WriteReleasesAndAutoTrade();
    WriteAcceptedSettings(program.Folder(), settings);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    const std::string autoTrade = ReadBytes(SettingFile("iaacm.dat"));
    ASSERT_FALSE(autoTrade.empty());

    // OK with the rank as it was keeps the entries.
    HWND dialog = OpenSettings(gadget);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Close(dialog, IDOK));
    EXPECT_EQ(ReadBytes(SettingFile("iaacm.dat")), autoTrade);

    dialog = OpenSettings(gadget);
    ASSERT_NE(dialog, nullptr);
    TypeRank(dialog, L"5");
    ASSERT_TRUE(Close(dialog, IDOK));
    EXPECT_EQ(ReadBytes(SettingFile("iaacm.dat")), "");
    const std::map<int, bool> expected = {{1, false}, {2, false}, {3, false}, {4, false},
                                          {5, true},  {6, true},  {7, true}};
    EXPECT_EQ(SavedAlerts(), expected);
    EXPECT_EQ(SavedSettings().alertRank, 5);
    Exit(gadget);
}

// Another program holds the store file open (a backup tool, an editor): the user hears of it
// once, what they chose stays in the gadget, and the first save after the file is free writes it.
TEST_F(GeneralSettingsTest, AStoreThatCannotBeWrittenIsToldOnceAndWrittenOnceItIsFree) {
    WriteReleasesAndAutoTrade();
    WriteAcceptedSettings(program.Folder(), settings);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    const std::string storePath = SettingFile("iaindex2.dat");
    HANDLE held = CreateFileW(Widen(storePath).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    HWND dialog = OpenSettings(gadget);
    ASSERT_NE(dialog, nullptr);
    TypeRank(dialog, L"5");
    Press(dialog, IDOK);
    const std::optional<Message> told = AnswerMessage();
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->text, Widen(SaveFailureText(program.Folder() + "setting\\")));
    EXPECT_TRUE(told->icon);
    ASSERT_TRUE(WaitForWindowGone(dialog));

    // Failing again while the file is held, it keeps quiet.
    dialog = OpenSettings(gadget);
    ASSERT_NE(dialog, nullptr);
    TypeRank(dialog, L"6");
    ASSERT_TRUE(Close(dialog, IDOK));
    Sleep(1000);
    EXPECT_EQ(FindMessageBox(), nullptr);
    CloseHandle(held);

    dialog = OpenSettings(gadget);
    ASSERT_NE(dialog, nullptr);
    TypeRank(dialog, L"4");
    ASSERT_TRUE(Close(dialog, IDOK));
    const std::map<int, bool> expected = {{1, false}, {2, false}, {3, false}, {4, true},
                                          {5, true},  {6, true},  {7, true}};
    EXPECT_EQ(SavedAlerts(), expected);
    EXPECT_EQ(FindMessageBox(), nullptr);
    Exit(gadget);
}

TEST_F(GeneralSettingsTest, SwitchingTheDirectPlayerOnPointsEverySoundAtAShippedWave) {
    settings.soundFile[3] = "C:\\mine\\4.mp3";
    WriteAcceptedSettings(program.Folder(), settings);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    HWND dialog = OpenSettings(gadget);
    ASSERT_NE(dialog, nullptr);
    SendMessageW(GetDlgItem(dialog, IDC_PLAY_SOUND_DIRECT), BM_CLICK, 0, 0);
    ASSERT_TRUE(Close(dialog, IDOK));
    const Settings saved = SavedSettings();
    EXPECT_EQ(saved.playSoundDirect, 1);
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        const std::string& file = saved.soundFile[slot];
        EXPECT_EQ(file.rfind("sound\\default\\", 0), 0u) << file;
        EXPECT_TRUE(file.ends_with(".wav")) << file;
        EXPECT_TRUE(std::filesystem::exists(BuiltProgramFile(file))) << file;
    }
    Exit(gadget);
}

TEST_F(GeneralSettingsTest, RegisterAndUnregisterTellWhatTheyDid) {
    WriteBytes(OlderStartupShortcut(), "an older build's");
    WriteAcceptedSettings(program.Folder(), settings);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    HWND dialog = OpenSettings(gadget);
    ASSERT_NE(dialog, nullptr);

    struct Step {
        int button;
        const wchar_t* text;
        bool icon;
        bool current;  // the start-up shortcut is there afterwards
    };
    const Step steps[] = {
        {IDC_STARTUP_UNREGISTER, L"スタートアップ解除に成功しました。", true, false},
        {IDC_STARTUP_UNREGISTER,
         L"スタートアップに登録されていないか登録を検出出来ません。\n"
         L"登録されている場合には手動で削除してください。\n",
         false, false},
        {IDC_STARTUP_REGISTER, L"スタートアップに登録しました。", true, true},
        {IDC_STARTUP_REGISTER, L"既にスタートアップに登録されています。", false, true},
        {IDC_STARTUP_UNREGISTER, L"スタートアップ解除に成功しました。", true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(step.text)));
        Press(dialog, step.button);
        const std::optional<Message> message = AnswerMessage();
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->text, step.text);
        EXPECT_EQ(message->icon, step.icon);
        EXPECT_FALSE(Exists(OlderStartupShortcut()));
        EXPECT_EQ(Exists(StartupShortcut()), step.current);
        if (step.current) {
            EXPECT_EQ(LinkTarget(StartupShortcut()), ProgramFile());
        }
        EXPECT_TRUE(IsWindowVisible(dialog));  // the dialog stays for more
    }
    EXPECT_FALSE(Exists(DesktopShortcut()));
    ASSERT_TRUE(Close(dialog, IDCANCEL));
    Exit(gadget);
}

TEST_F(GeneralSettingsTest, AnAlertStepSoundsWhileTheDialogIsOpen) {
    // The one-minute step comes due 20 seconds after the start, with the dialog open by then.
    WriteTickedRelease(SettingFile("iaindex2.dat"), 80);
    const auto firstStepDone = [&] { return (FiredSteps(SettingFile("iaindex2.dat")) & 1) != 0; };

    WriteAcceptedSettings(program.Folder(), settings);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    HWND dialog = OpenSettings(gadget);
    ASSERT_NE(dialog, nullptr);
    ASSERT_FALSE(firstStepDone()) << "the step came before the dialog opened";
    EXPECT_TRUE(WaitUntil(firstStepDone, 45000));
    EXPECT_TRUE(IsWindowVisible(dialog));
    ASSERT_TRUE(Close(dialog, IDCANCEL));
    Exit(gadget);
}

}  // namespace
