// Drives the real Ticklark.exe under Wine: the terms gate (and the first-run setup after it), the
// single-instance guard, the command line and the settings file written at start and at the end.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <set>

#include "common/wide_win.h"
#include "e2e/gadget_driver.h"
#include "e2e/ticklark_process.h"
#include "model/settings_file.h"
#include "res/resource.h"
#include "support/temp_folder.h"

namespace {

// Field n (from 0) of line 1: eight digits and 0x07 each.
std::string Line1Field(const std::string& bytes, int n) {
    // Field 10 starts at byte 90. Text shorter than the offset makes substr throw, which gtest
    // reports as a failure.
    return bytes.substr(n * 9, 8);
}

Settings ReadSettings(const ProgramCopy& program) {
    Settings settings;
    SettingsFile::Load(program.SettingsPath(), settings);
    return settings;
}

// BM_CLICK toggles, so the box has to start unticked. SendMessageW returns once the dialog has
// handled the click, so the state can be read right away. A failed ASSERT leaves only this helper;
// the calling test goes on.
void TickAgreement(HWND terms) {
    HWND box = GetDlgItem(terms, IDC_TERMS_AGREE);
    SendMessageW(box, BM_CLICK, 0, 0);
    ASSERT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
}

// A key as the user types it: to the control of the dialog that has the focus.
void PressKey(HWND dialog, WPARAM key) {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    // GetFocus would see only the calling thread's windows, so the dialog's own thread is asked.
    // Without a focused control the key goes to the dialog itself.
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &thread);
    HWND target = thread.hwndFocus != nullptr ? thread.hwndFocus : dialog;
    // Posted rather than sent, so that the keys pass through the dialog's message loop, where
    // Enter and Escape become button commands.
    PostMessageW(target, WM_KEYDOWN, key, 0);
    PostMessageW(target, WM_KEYUP, key, 0xC0000000);
}

// Only queues the command and returns, so callers wait for the process to exit before they rely on
// its end.
void CloseGadget(HWND gadget) {
    PostMessageW(gadget, WM_COMMAND, IDCANCEL, 0);
}

// A first start shows the setup after the terms: closed here with both boxes unticked, so that it
// makes no shortcut and shows no message.
void CloseSetupWithoutShortcuts() {
    HWND setup = WaitForWindow(kDialogClass, kSetupTitle);
    ASSERT_NE(setup, nullptr);
    // The clicks toggle, so this relies on both boxes starting ticked.
    for (const int box : {IDC_FIRST_STARTUP, IDC_FIRST_DESKTOP}) {
        SendMessageW(GetDlgItem(setup, box), BM_CLICK, 0, 0);
    }
    PostMessageW(GetDlgItem(setup, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitForWindowGone(setup));
}

TEST(Startup, FirstStartAsksForTheTermsAndSavesTheAcceptanceWhenTheGadgetCloses) {
    ProgramCopy program;
    TicklarkProcess ticklark(program);
    const int64_t before = std::time(nullptr);
    ASSERT_TRUE(ticklark.Start());

    HWND terms = WaitForWindow(kDialogClass, kTermsTitle);
    ASSERT_NE(terms, nullptr);
    const std::wstring termsText = ControlText(GetDlgItem(terms, IDC_TERMS_TEXT));
    // rfind from position 0 can match only at the start, so the text must open with article 1;
    // article 9 may stand anywhere.
    EXPECT_EQ(termsText.rfind(L"第1条", 0), 0u);
    EXPECT_NE(termsText.find(L"第9条"), std::wstring::npos);
    // The settings file was written at start, before the terms were accepted.
    EXPECT_EQ(Line1Field(ReadBytes(program.SettingsPath()), 10), "00000000");

    TickAgreement(terms);
    SendMessageW(GetDlgItem(terms, IDCANCEL), BM_CLICK, 0, 0);
    CloseSetupWithoutShortcuts();

    HWND gadget = WaitForWindow(kDialogClass, kGadgetTitle);
    ASSERT_NE(gadget, nullptr);
    CloseGadget(gadget);
    ASSERT_EQ(ticklark.WaitForExit(), 0);
    const int64_t after = std::time(nullptr);

    // Read only after the exit, when the save made at closing is done.
    const std::string bytes = ReadBytes(program.SettingsPath());
    EXPECT_EQ(Line1Field(bytes, 8), "00000C1C");
    // The field holds seconds as hexadecimal digits: 0000000A would read as 10. The bounds include
    // equality because both clocks count whole seconds.
    const int64_t accepted = std::stoll(Line1Field(bytes, 10), nullptr, 16);
    EXPECT_GE(accepted, before);
    EXPECT_LE(accepted, after);

    // Accepted once: the next start goes straight to the gadget.
    TicklarkProcess again(program);
    gadget = StartAndWaitForGadget(again);
    ASSERT_NE(gadget, nullptr);
    EXPECT_EQ(FindWindowW(kDialogClass, kTermsTitle), nullptr);
    EXPECT_EQ(FindWindowW(kDialogClass, kSetupTitle), nullptr);
    CloseGadget(gadget);
    EXPECT_EQ(again.WaitForExit(), 0);
}

TEST(Startup, TermsGateEndsOrStartsTheProgramByHowTheDialogCloses) {
    struct Case {
        const char* name;
        bool tick;
        bool untickAgain;
        WPARAM key;  // 0: the "閉じる" button
        bool starts;
    };
    // A tick alone does not accept: Enter ends the program even with the box ticked, while Escape
    // acts as the close button does and starts it. Unticking again before closing counts the same
    // as never ticking.
    const Case cases[] = {
        {"ticked, Enter", true, false, VK_RETURN, false},
        {"ticked, Escape", true, false, VK_ESCAPE, true},
        {"ticked then unticked, close button", true, true, 0, false},
        {"unticked, close button", false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that no acceptance carries over from the one before.
        ProgramCopy program;
        TicklarkProcess ticklark(program);
        ASSERT_TRUE(ticklark.Start());
        HWND terms = WaitForWindow(kDialogClass, kTermsTitle);
        ASSERT_NE(terms, nullptr);
        if (c.tick) {
            TickAgreement(terms);
        }
        if (c.untickAgain) {
            SendMessageW(GetDlgItem(terms, IDC_TERMS_AGREE), BM_CLICK, 0, 0);
        }
        if (c.key != 0) {
            PressKey(terms, c.key);
        } else {
            SendMessageW(GetDlgItem(terms, IDCANCEL), BM_CLICK, 0, 0);
        }
        ASSERT_TRUE(WaitForWindowGone(terms));

        if (c.starts) {
            CloseSetupWithoutShortcuts();
            HWND gadget = WaitForWindow(kDialogClass, kGadgetTitle);
            ASSERT_NE(gadget, nullptr);
            CloseGadget(gadget);
            EXPECT_EQ(ticklark.WaitForExit(), 0);
            EXPECT_NE(ReadSettings(program).termsAcceptedAt, 0);
        } else {
            // Refusing also exits with 0, so the exit code cannot tell the outcomes apart; the
            // acceptance time still being 0 does.
            EXPECT_EQ(ticklark.WaitForExit(), 0);
            EXPECT_EQ(ReadSettings(program).termsAcceptedAt, 0);
        }
    }
}

TEST(Startup, SecondCopyShowsItsMessageAndLeavesTheFirstAlone) {
    ProgramCopy program;
    WriteAcceptedSettings(program.Folder());
    TicklarkProcess first(program);
    HWND gadget = StartAndWaitForGadget(first);
    ASSERT_NE(gadget, nullptr);
    const std::string settingsBefore = ReadBytes(program.SettingsPath());

    // Runs from the same folder as the first. The byupdater argument would record a start time in
    // the settings file, so the unchanged bytes below show that the second copy ends before that
    // write.
    TicklarkProcess second(program);
    ASSERT_TRUE(second.Start(L"byupdater"));
    HWND message = WaitForWindow(kDialogClass, L"ティックラーク");
    ASSERT_NE(message, nullptr);
    // 0xFFFF is the ID that a standard message box gives its text.
    EXPECT_EQ(ControlText(GetDlgItem(message, 0xFFFF)), L"既にツールが起動しています。");
    SendMessageW(GetDlgItem(message, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(second.WaitForExit(), 0);

    EXPECT_TRUE(first.IsRunning());
    EXPECT_TRUE(IsWindow(gadget));
    EXPECT_EQ(ReadBytes(program.SettingsPath()), settingsBefore);
    CloseGadget(gadget);
    EXPECT_EQ(first.WaitForExit(), 0);
}

TEST(Startup, OnlyTheExactWordByupdaterRecordsTheUpdaterStartBeforeTheWindowAppears) {
    struct Case {
        const wchar_t* arguments;
        bool recorded;
    };
    // The second row shows that letter case matters, the third that the whole command line is
    // compared and not just its first word.
    const Case cases[] = {{L"byupdater", true}, {L"BYUPDATER", false}, {L"byupdater x", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.arguments)));
        ProgramCopy program;
        WriteAcceptedSettings(program.Folder());
        TicklarkProcess ticklark(program);
        const int64_t before = std::time(nullptr);
        HWND gadget = StartAndWaitForGadget(ticklark, c.arguments);
        ASSERT_NE(gadget, nullptr);
        // Read while the gadget is still open, so a write made at closing cannot be what is found
        // here.
        const int64_t recorded = ReadSettings(program).lastUpdaterStart;
        if (c.recorded) {
            EXPECT_GE(recorded, before);
            EXPECT_LE(recorded, std::time(nullptr));
        } else {
            EXPECT_EQ(recorded, 0);
        }
        CloseGadget(gadget);
        EXPECT_EQ(ticklark.WaitForExit(), 0);
    }
}

// Both programs name their files in code page 932: started from a folder whose name it lacks,
// every path would name another folder ("José" read as "Jose") or none. They say which folder
// and what to do, and end without touching anything.
TEST(Startup, AProgramFolderNamedOutsideTheCodePageIsShownAndTheProgramEnds) {
    struct Case {
        const wchar_t* folderName;
        const wchar_t* program;  // relative to the program folder
    };
    const Case cases[] = {
        {L"Jos\u00e9", L"Ticklark.exe"},
        {L"\uAE40\uBBFC\uC900", L"Ticklark.exe"},  // Korean letters
        {L"Jos\u00e9", L"system\\tklupdater.exe"},
    };
    namespace fs = std::filesystem;
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(std::wstring(c.folderName) + L" " + c.program));
        TempFolder temp;
        // Built as a wide path, since a narrow one could lose the very letters under test.
        const fs::path programFolder = fs::path(Widen(temp.Path())) / c.folderName;
        const fs::path program = programFolder / c.program;
        fs::create_directories(program.parent_path());
        // Only the executable is copied, so anything else found in the folder afterwards was made
        // by the program.
        fs::copy_file(Widen(BuiltProgramFile(Narrow(c.program))), program);

        ChildProcess process;
        ASSERT_TRUE(process.Start(program.wstring(), L"", programFolder.wstring()));
        const std::optional<Message> message = AnswerMessage();
        ASSERT_TRUE(message);
        // The folder must appear in its exact letters up to the closing backslash, so a name read
        // as Jose would not match. For the third case it ends in the system subfolder, where that
        // executable lies.
        EXPECT_NE(message->text.find(program.parent_path().wstring() + L"\\"), std::wstring::npos)
            << Narrow(message->text);
        EXPECT_NE(message->text.find(L"C:\\Ticklark"), std::wstring::npos);
        EXPECT_TRUE(message->icon);
        EXPECT_EQ(process.WaitForExit(), 1);

        std::set<std::wstring> entries;
        for (const auto& entry : fs::recursive_directory_iterator(programFolder)) {
            entries.insert(fs::relative(entry.path(), programFolder).wstring());
        }
        std::set<std::wstring> expected{c.program};
        // The recursive walk also lists directories: for the updater it yields both system and
        // system\tklupdater.exe, so the subfolder is expected too.
        if (program.parent_path() != programFolder) {
            expected.insert(fs::path(c.program).parent_path().wstring());
        }
        EXPECT_EQ(entries, expected);
    }
}

}  // namespace
