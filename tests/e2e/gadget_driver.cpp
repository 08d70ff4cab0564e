/*
 * Prepares the program's settings and store files, starts it, and then works its windows from the
 * test's own process. The files come first, since the program reads them at start-up;
 * StartAndWaitForGadget then yields the window handle that the gadget helpers take. Input goes in
 * as window messages, and results come back from the store file, the exchange windows, message
 * boxes and balloons. No state is kept here between calls: what the functions share is the
 * program's files and its windows.
 */
#include "e2e/gadget_driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <ctime>

#include "app/terms.h"
#include "calendar/indicator_store.h"
#include "common/os.h"
#include "common/program_folders.h"
#include "e2e/ticklark_process.h"
#include "model/calendar_date.h"
#include "model/settings_file.h"

// The settings come by value, so the acceptance time is stamped on a copy and the caller's object
// stays as it was.
void WriteAcceptedSettings(const std::string& programFolder, Settings settings) {
    settings.termsAcceptedAt = AcceptanceStamp(std::time(nullptr));
    EXPECT_TRUE(SettingsFile::Save(SettingsFile::Path(ProgramFolders(programFolder)), settings));
}

HWND StartAndWaitForGadget(TicklarkProcess& ticklark, const std::wstring& arguments) {
    if (!ticklark.Start(arguments)) {
        return nullptr;
    }
    HWND gadget = WaitForWindow(kDialogClass, kGadgetTitle);
    if (gadget == nullptr || !WaitUntil([&] { return Shown(gadget, kNewsNextButton); })) {
        return nullptr;
    }
    return gadget;
}

bool Shown(HWND gadget, int id) {
    // IsWindowVisible also takes the parents into account, and a child that does not exist gives a
    // null handle and so false.
    return IsWindowVisible(GetDlgItem(gadget, id)) != FALSE;
}

void SendMouse(HWND window, UINT message, int x, int y) {
    // A move reports no button held, even between a press and a release. The WORD casts keep
    // negative coordinates within their half of the parameter: -1 becomes 0xFFFF, which reads back
    // as -1 when taken as signed.
    SendMessageW(window, message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON,
                 MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void Click(HWND window, int x, int y) {
    SendMouse(window, WM_MOUSEMOVE, x, y);
    SendMouse(window, WM_LBUTTONDOWN, x, y);
    SendMouse(window, WM_LBUTTONUP, x, y);
}

void WaitUntilMidnightIsNotNear(int marginSeconds) {
    const int64_t now = std::time(nullptr);
    const CalendarDate today = LocalDateOf(now);
    const CalendarDate later = LocalDateOf(now + marginSeconds);
    if (later == today) {
        return;
    }
    // With a margin of 180 at 23:58:30, `later` falls on the next day at 00:01:30; its midnight is
    // 90 s away, so the sleep lasts 91 s. The extra second puts the end past midnight. The margin
    // must be shorter than a day, or `later` could be a date beyond tomorrow.
    const int64_t nextMidnight = *os::LocalToUtc({later.year, later.month, later.day, 0, 0, 0});
    Sleep(static_cast<DWORD>((nextMidnight - now + 1) * 1000));
}

int64_t WriteTickedRelease(const std::string& storePath, int64_t secondsAhead) {
    IndicatorStore store;
    IndicatorRecord release;
    release.name = "米・FRB議長会見";
    release.country = 1;
    release.importance = 5;
    release.alertOn = true;
    // A negative `secondsAhead` gives a release already past. The clock is read once and the
    // stored value returned, so a caller can compare it exactly.
    release.releaseTime = std::time(nullptr) + secondsAhead;
    int32_t nextId = 0;
    store.add(release, nextId);
    store.save(storePath);
    return release.releaseTime;
}

uint32_t FiredSteps(const std::string& storePath) {
    IndicatorStore saved;
    int32_t nextId = 0;
    saved.load(storePath, std::time(nullptr), nextId);
    // With any other number of records the answer is 0, so steps of another release are not taken
    // for this one's. Bit 0 is the one-minute step.
    return saved.size() == 1 ? saved.records().begin()->second.firedSteps : 0u;
}

std::optional<PublishedOrder> ReadPublishedOrder(HWND gadget) {
    // The named window only heads the chain. The values sit in the user data of the three windows
    // nested below it: release time in its child, currencies one level deeper, direction deepest.
    HWND link = FindWindowExW(gadget, nullptr, nullptr, L"__ZR__UDWND1");
    LONG_PTR values[3] = {};
    for (LONG_PTR& value : values) {
        // A link missing at any depth ends in nullopt, never in a partly filled order.
        link = link == nullptr ? nullptr : GetWindow(link, GW_CHILD);
        if (link == nullptr) {
            return std::nullopt;
        }
        value = GetWindowLongPtrW(link, GWLP_USERDATA);
    }
    return PublishedOrder{values[0], values[1], values[2]};
}

void Press(HWND dialog, int button) {
    // Carries the same parts as a button's own notification, but goes straight to the dialog, so
    // the button's state plays no part.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

void SaveDialogPicture(HWND window, const std::string& name) {
    UpdateWindow(window);
    Sleep(300);  // the window manager shows what the dialog painted
    EXPECT_TRUE(SaveWindowPicture(window, ArtifactFolder() + name + ".bmp"));
}

namespace {

constexpr wchar_t kMessageTitle[] = L"ティックラーク";

}  // namespace

HWND FindMessageBox() {
    // The class is common to all dialogs, so the title decides. It is compared whole, which keeps
    // out the terms and setup dialogs whose titles begin with the same word.
    HWND box = FindWindowW(kDialogClass, kMessageTitle);
    return box != nullptr && IsWindowVisible(box) ? box : nullptr;
}

std::optional<Message> AnswerMessage(DWORD milliseconds) {
    HWND box = WaitForWindow(kDialogClass, kMessageTitle, milliseconds);
    if (box == nullptr) {
        return std::nullopt;
    }
    // The icon's place: 20 on Windows, stc1 under Wine; empty without an icon.
    bool icon = false;
    for (const int id : {20, 0x0440}) {
        HWND picture = GetDlgItem(box, id);
        icon = icon || (picture != nullptr && SendMessageW(picture, STM_GETICON, 0, 0) != 0);
    }
    // Text and icon are read before OK is clicked, because the controls vanish with the box.
    const Message message{ControlText(GetDlgItem(box, 0xFFFF)), icon};
    SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    // Without this wait a second call could find the same box again when the program shows two in
    // a row.
    WaitForWindowGone(box, 5000);
    return message;
}

namespace {

// The text of a balloon of the notification area that holds `part`, if one is up.
std::optional<std::wstring> BalloonHolding(const std::wstring& part) {
    struct Search {
        const std::wstring& part;
        std::optional<std::wstring> found;
    } search{part, std::nullopt};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(param);
            wchar_t className[64];
            if (!IsWindowVisible(window) || GetClassNameW(window, className, 64) == 0 ||
                lstrcmpiW(className, TOOLTIPS_CLASSW) != 0) {
                return TRUE;
            }
            // A tool tip answers WM_GETTEXT with the text it shows; sent, so that it crosses
            // into the process that owns the balloon.
            wchar_t text[512] = {};
            DWORD_PTR copied = 0;
            // The timeout keeps a hung window from blocking the test. The buffer starts zeroed, so
            // a window that does not answer leaves an empty text and the search moves on.
            SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text),
                                SMTO_ABORTIFHUNG, 2000, &copied);
            if (std::wstring(text).find(search.part) != std::wstring::npos) {
                search.found = text;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

std::optional<std::wstring> WaitForBalloon(const std::wstring& part, DWORD milliseconds) {
    std::optional<std::wstring> balloon;
    // Each try overwrites `balloon`, so after a timeout it holds the last failed search, nullopt.
    WaitUntil([&] { return (balloon = BalloonHolding(part)).has_value(); }, milliseconds);
    return balloon;
}
