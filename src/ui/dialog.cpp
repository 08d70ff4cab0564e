/*
 * Runs a dialog resource modally by creating a modeless window and pumping messages in a loop of
 * its own. DoModal passes the object's address through CreateDialogParamW; Procedure stores it
 * with the window at WM_INITDIALOG and from then on hands the messages to HandleMessage. EndDialog
 * only records the result and sets the flag the loop tests; DoModal destroys the window
 * afterwards. Texts are converted between code page 932 and UTF-16 as they enter or leave a
 * control.
 */
#include "ui/dialog.h"

#include "common/wide_win.h"

namespace ui {

INT_PTR Dialog::DoModal(HWND owner) {
    // Reset before the window exists, because OnInitDialog runs inside CreateDialogParamW and may
    // already call EndDialog.
    ended_ = false;
    result_ = -1;
    // Remembered so that an owner that was already disabled is not enabled at the end.
    const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
    HWND hwnd = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), owner,
                                   &Dialog::Procedure, reinterpret_cast<LPARAM>(this));
    if (hwnd == nullptr) {
        return -1;
    }
    if (ownerWasEnabled) {
        EnableWindow(owner, FALSE);
    }
    // A dialog that ended itself in OnInitDialog is never shown.
    if (!ended_ && !IsWindowVisible(hwnd)) {
        ShowWindow(hwnd, SW_SHOWNORMAL);  // as a modal dialog box shows itself
    }
    MSG message;
    while (!ended_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // WM_QUIT has now left the queue. Without posting it again, neither an outer loop nor
        // Application::ExitInstance would find the exit code.
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam));  // for the loop outside ours
            break;
        }
        // GetMessageW failed and `message` holds nothing to dispatch.
        if (got == -1) {
            break;
        }
        // The order matters: PreTranslateMessage must see a key before IsDialogMessageW uses it up
        // for Tab, Enter or Escape. IsDialogMessageW dispatches what it handles, so such a message
        // must not be dispatched again.
        if (!PreTranslateMessage(message) && !IsDialogMessageW(hwnd, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (ownerWasEnabled) {
        EnableWindow(owner, TRUE);  // before the dialog goes, so the owner gets the activation
    }
    // The window may already be gone when something else destroyed it.
    if (IsWindow(hwnd)) {
        DestroyWindow(hwnd);
    }
    return result_;
}

void Dialog::EndDialog(INT_PTR result) {
    result_ = result;
    ended_ = true;
    PostMessageW(hwnd_, WM_NULL, 0, 0);  // wakes the loop when called from outside a message
}

INT_PTR Dialog::Answer(LRESULT result) const {
    // The sender gets this stored value only if the procedure returns TRUE. Set it last: a message
    // handled in between could overwrite it.
    SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, result);
    return TRUE;
}

void Dialog::SetItemText(int id, std::string_view text) const {
    SetDlgItemTextW(hwnd_, id, Widen(text).c_str());
}

std::string Dialog::ItemText(int id) const {
    HWND item = Item(id);
    // One more than the length, for the terminator GetWindowTextW writes; the count it returns
    // leaves that out, so an empty control gives an empty string.
    std::wstring wide(GetWindowTextLengthW(item) + 1, L'\0');
    wide.resize(GetWindowTextW(item, wide.data(), static_cast<int>(wide.size())));
    return Narrow(wide);
}

bool Dialog::IsChecked(int id) const {
    return IsDlgButtonChecked(hwnd_, id) == BST_CHECKED;
}

void Dialog::SetChecked(int id, bool checked) const {
    CheckDlgButton(hwnd_, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void Dialog::SetTitle(std::string_view title) const {
    SetWindowTextW(hwnd_, Widen(title).c_str());
}

// Enter and Escape arrive here as IDOK and IDCANCEL, so an override must pass on the ids it does
// not handle.
bool Dialog::OnCommand(int id, int) {
    switch (id) {
        case IDOK:
            OnOK();
            return true;
        case IDCANCEL:
            OnCancel();
            return true;
        default:
            return false;
    }
}

INT_PTR Dialog::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog();
        case WM_COMMAND:
            return OnCommand(LOWORD(wParam), HIWORD(wParam));
        case WM_DESTROY:
            OnDestroy();
            return TRUE;
        default:
            return FALSE;
    }
}

INT_PTR CALLBACK Dialog::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* self = nullptr;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<Dialog*>(lParam);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    } else {
        self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    }
    if (self == nullptr) {
        return FALSE;  // messages that come before WM_INITDIALOG
    }
    const INT_PTR result = self->HandleMessage(message, wParam, lParam);
    // The last message a window gets. HandleMessage has run by now and could still use hwnd_; it
    // must not delete the object, which is written to here.
    if (message == WM_NCDESTROY) {
        self->hwnd_ = nullptr;
        self->ended_ = true;  // destroyed from outside: the modal loop ends too
    }
    return result;
}

HWND OpenDialogOtherThan(HWND window) {
    struct Search {
        HWND except;
        HWND found = nullptr;
    } search{window};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND candidate, LPARAM context) {
            auto* search = reinterpret_cast<Search*>(context);
            // A longer class name is cut to 15 characters, which still cannot equal the six of
            // "#32770", the system's class for dialogs and message boxes.
            wchar_t className[16] = {};
            GetClassNameW(candidate, className, ARRAYSIZE(className));
            if (candidate != search->except && IsWindowVisible(candidate) &&
                IsWindowEnabled(candidate) && std::wstring_view(className) == L"#32770") {
                search->found = candidate;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace ui
