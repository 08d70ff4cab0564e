// Driving the real gadget from a test as a user would: its windows by class and title, its
// buttons by id (their bitmap ids), the mouse sent to a window in its client coordinates.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "e2e/ticklark_process.h"
#include "gadget/gadget_buttons_win.h"
#include "model/settings.h"

inline constexpr wchar_t kDialogClass[] = L"#32770";
inline constexpr wchar_t kGadgetTitle[] = L"__ZR__GADGET";
// The dialogs of a first start: the terms of use, then the setup.
inline constexpr wchar_t kTermsTitle[] = L"ティックラーク　利用規約";
inline constexpr wchar_t kSetupTitle[] = L"ティックラーク セットアップ";

// The settings of a program that was started before: `settings` with the terms accepted now,
// saved where the program in `programFolder` (ending in a backslash) reads them, so that it
// starts straight into the gadget.
void WriteAcceptedSettings(const std::string& programFolder, Settings settings = {});

// Starts the program and waits for its gadget: shown, and past the start-up, which switches it
// to its first view (the news) once the files are read and written. Null when it did not come.
HWND StartAndWaitForGadget(TicklarkProcess& ticklark, const std::wstring& arguments = L"");

// The child window `id` of the gadget is visible (and so is the gadget).
bool Shown(HWND gadget, int id);

void SendMouse(HWND window, UINT message, int x, int y);

// Moved onto, pressed and released at (x, y).
void Click(HWND window, int x = 5, int y = 5);

// The gadget follows the local date, so a test that lays out today's releases must not run across
// midnight: when midnight is less than `marginSeconds` away this waits until it has passed.
void WaitUntilMidnightIsNotNear(int marginSeconds = 180);

// A store file holding one release with its alert ticked, `secondsAhead` from now; its release
// time.
int64_t WriteTickedRelease(const std::string& storePath, int64_t secondsAhead);

// The alert steps recorded for that one release in the store file; 0 while it is not there.
uint32_t FiredSteps(const std::string& storePath);

// The three values the gadget publishes for the auto-trade expert adviser, read from its chain of
// exchange windows below "__ZR__UDWND1"; none while the windows are not there.
struct PublishedOrder {
    LONG_PTR releaseTime;  // the release time's low 32 bits; 0 when nothing is armed
    LONG_PTR currencies;
    LONG_PTR direction;
};
std::optional<PublishedOrder> ReadPublishedOrder(HWND gadget);

// A button of a dialog of the program pressed as a click does it, without waiting for what it
// does (which may be a message box the test must answer).
void Press(HWND dialog, int button);

// A picture of a dialog of the program in the test artifacts, as `name`.bmp.
void SaveDialogPicture(HWND window, const std::string& name);

// A message box of the program: its text, and whether it shows an icon.
struct Message {
    std::wstring text;
    bool icon;
};

// The program's message box on the screen; null when none is.
HWND FindMessageBox();

// The program's next message box, answered with OK; nullopt when none comes in time.
std::optional<Message> AnswerMessage(DWORD milliseconds = 15000);

// The text of the notification area's balloon that holds `part`, once one is up; nullopt when
// none comes in time. Read from the balloon's window, as the shell shows it.
std::optional<std::wstring> WaitForBalloon(const std::wstring& part, DWORD milliseconds);
