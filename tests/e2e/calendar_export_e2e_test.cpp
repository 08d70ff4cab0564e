// The ticked releases to come written to an iCalendar file through the menu and the save dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/wide_win.h"
#include "e2e/gadget_driver.h"
#include "e2e/ticklark_process.h"
#include "model/settings.h"
#include "res/resource.h"

namespace {

constexpr int kFileNameBox = 1148;  // cmb13: the save dialog's file name, an edit inside

// A visible dialog owned by `owner`: the save dialog the gadget opened.
HWND OwnedDialog(HWND owner) {
    // EnumWindows hands its callback a single LPARAM, so the owner sought and the result travel
    // together by address. The struct may live on the stack because the enumeration ends before
    // EnumWindows returns.
    struct Search {
        HWND owner;
        HWND found;
    } search{owner, nullptr};
    EnumWindows(
        [](HWND window, LPARAM parameter) {
            auto& s = *reinterpret_cast<Search*>(parameter);
            // "#32770" fits with its terminator; a longer class name is cut to 15 characters and
            // cannot compare equal.
            wchar_t windowClass[16] = {};
            GetClassNameW(window, windowClass, 16);
            // Dialogs of other programs share this class, so the owner is what tells the gadget's
            // own dialog from them.
            if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == s.owner &&
                std::wstring(windowClass) == L"#32770") {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(CalendarExport, TheTickedReleaseToComeIsWrittenAsAnEventWithItsReminder) {
    ProgramCopy program;
    program.PointAtServer(kClosedServerUrl);
    Settings settings;
    // Leaves out the automatic clock correction, which would need the server that is closed here.
    settings.autoTimeAdjust = false;
    WriteAcceptedSettings(program.Folder(), settings);
    // A day ahead keeps the 120-minute reminder in the future too: 86400 - 7200 = 79200 seconds
    // from now.
    WriteTickedRelease(program.Folder() + "setting\\iaindex2.dat", 86400);

    TicklarkProcess ticklark(program);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    PostMessageW(gadget, WM_COMMAND, ID_EXPORT_CALENDAR, 0);
    HWND save = nullptr;
    // The condition also stores the handle, which the steps below use.
    ASSERT_TRUE(WaitUntil([&] { return (save = OwnedDialog(gadget)) != nullptr; }));
    const std::string target = program.Folder() + "alerts.ics";
    // SetDlgItemTextW returns 0 while the control does not exist, so this repeats until the
    // visible dialog has its file name box.
    ASSERT_TRUE(
        WaitUntil([&] { return SetDlgItemTextW(save, kFileNameBox, Widen(target).c_str()) != 0; }));
    PostMessageW(save, WM_COMMAND, IDOK, 0);
    // Answering the program's message first keeps the file from being read before the program has
    // reported on the export.
    const std::optional<Message> told = AnswerMessage();
    ASSERT_TRUE(told.has_value());

    const std::string calendar = ReadBytes(target);
    // rfind with position 0 can match only at the very start, so this is a "begins with" test.
    EXPECT_EQ(calendar.rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
    EXPECT_NE(calendar.find("BEGIN:VEVENT\r\n"), std::string::npos);
    EXPECT_NE(calendar.find("TRIGGER:-PT120M\r\n"), std::string::npos);  // the first alert step
    PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
    EXPECT_EQ(ticklark.WaitForExit(), 0);
}

}  // namespace
