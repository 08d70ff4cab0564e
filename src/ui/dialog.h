// A dialog made from a dialog resource. The static procedure finds the object given at creation
// and hands every message to HandleMessage, one readable switch in each derived class.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace ui {

class Dialog {
  public:
    explicit Dialog(int templateId) : templateId_(templateId) {}
    virtual ~Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs the dialog modally in its own message loop, so that the dialog sees every message
    // before it is dispatched (PreTranslateMessage), and returns the result given to EndDialog
    // (-1 when it could not be created). The owner is disabled meanwhile.
    INT_PTR DoModal(HWND owner = nullptr);

    HWND Handle() const { return hwnd_; }
    HWND Item(int id) const { return GetDlgItem(hwnd_, id); }

    // Control texts are code page 932 here and UTF-16 in the window.
    void SetItemText(int id, std::string_view text) const;
    std::string ItemText(int id) const;
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked) const;
    void SetTitle(std::string_view title) const;

    // Ends the modal loop; the window is destroyed when the loop returns.
    void EndDialog(INT_PTR result);

  protected:
    // Default handling of the messages every dialog needs; derived classes handle their own
    // messages first and pass the rest here. Returns TRUE when the message was handled.
    virtual INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Every message of the loop's thread, before the dialog keys and dispatch; true when the
    // message was dealt with and must go no further.
    virtual bool PreTranslateMessage(MSG&) { return false; }

    // For messages whose answer is not TRUE/FALSE: stores it as the dialog's result.
    INT_PTR Answer(LRESULT result) const;

    // Return true to let the system put the focus on the first control.
    virtual bool OnInitDialog() { return true; }
    // Return true when the command was handled.
    virtual bool OnCommand(int id, int notifyCode);
    // Enter (the default command) and Escape, the close box or a button with the cancel id.
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    virtual void OnDestroy() {}

  private:
    static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    int templateId_;
    HWND hwnd_ = nullptr;
    bool ended_ = false;
    INT_PTR result_ = -1;
};

// The dialog or message box of this thread that has the user's input now, other than `window`
// (visible and enabled, so the box a dialog opened, not the dialog under it); null when none is
// open. A command that would open a second dialog brings this one to the front instead.
HWND OpenDialogOtherThan(HWND window);

}  // namespace ui
