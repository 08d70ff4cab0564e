/*
 * Reads and changes the list by writing a request structure to the start of one block in the
 * list's process, sending a message with the block's address, and copying the answer back. The
 * constructor opens the process and allocates the block, and the destructor releases both. Counts,
 * widths and check states fit in the message's own values, so they need no block. The other calls
 * share it, each overwriting what the last one left, so calls on one object must not overlap.
 */
#include "e2e/remote_list_view.h"

#include <commctrl.h>

#include "common/wide_win.h"

namespace {

// The block: a structure at its start, text behind it.
constexpr size_t kBlockBytes = 4096;
constexpr size_t kTextOffset = 512;
// (4096 - 512) / 2 gives 1792 characters, the terminator included.
constexpr int kTextChars = static_cast<int>((kBlockBytes - kTextOffset) / sizeof(wchar_t));

}  // namespace

RemoteListView::RemoteListView(HWND list) : list_(list) {
    DWORD processId = 0;
    GetWindowThreadProcessId(list, &processId);
    process_ =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process_ != nullptr) {
        memory_ = VirtualAllocEx(process_, nullptr, kBlockBytes, MEM_COMMIT | MEM_RESERVE,
                                 PAGE_READWRITE);
    }
}

RemoteListView::~RemoteListView() {
    if (memory_ != nullptr) {
        // MEM_RELEASE requires a size of 0, and the handle must still be open here.
        VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
    }
    if (process_ != nullptr) {
        CloseHandle(process_);
    }
}

template <typename T>
bool RemoteListView::Put(size_t offset, const T& value) const {
    return WriteProcessMemory(process_, At(offset), &value, sizeof value, nullptr) != FALSE;
}

template <typename T>
bool RemoteListView::Get(size_t offset, T& value) const {
    return ReadProcessMemory(process_, At(offset), &value, sizeof value, nullptr) != FALSE;
}

int RemoteListView::ItemCount() const {
    return static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0));
}

int RemoteListView::ColumnCount() const {
    HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
    return static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

int RemoteListView::ColumnWidth(int column) const {
    return static_cast<int>(SendMessageW(list_, LVM_GETCOLUMNWIDTH, column, 0));
}

std::string RemoteListView::ColumnText(int column) const {
    LVCOLUMNW request{};
    request.mask = LVCF_TEXT;
    request.pszText = static_cast<wchar_t*>(At(kTextOffset));
    request.cchTextMax = kTextChars;
    wchar_t text[kTextChars] = L"";
    // The block keeps the previous call's text, so an empty string goes in first; a message that
    // writes no text then can't return a stale one.
    if (!Usable() || !Put(0, request) || !Put(kTextOffset, L'\0') ||
        !SendMessageW(list_, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(memory_)) ||
        !Get(kTextOffset, text)) {
        return "<unreadable>";
    }
    text[kTextChars - 1] = L'\0';
    return Narrow(text);
}

std::string RemoteListView::ItemText(int row, int column) const {
    LVITEMW request{};
    request.iSubItem = column;
    request.pszText = static_cast<wchar_t*>(At(kTextOffset));
    request.cchTextMax = kTextChars;
    wchar_t text[kTextChars] = L"";
    if (!Usable() || !Put(0, request) || !Put(kTextOffset, L'\0')) {
        return "<unreadable>";
    }
    // The result is the text's length, so 0 may just be an empty cell and isn't treated as a
    // failure.
    SendMessageW(list_, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(memory_));
    if (!Get(kTextOffset, text)) {
        return "<unreadable>";
    }
    text[kTextChars - 1] = L'\0';
    return Narrow(text);
}

int RemoteListView::CheckState(int row) const {
    // The state image index sits in bits 12 to 15: 0x2000 gives 2 and returns 1, 0x1000 returns 0,
    // and no image returns -1.
    const UINT image =
        static_cast<UINT>(SendMessageW(list_, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK)) >> 12;
    return static_cast<int>(image) - 1;
}

bool RemoteListView::SetChecked(int row, bool checked) const {
    LVITEMW change{};
    change.stateMask = LVIS_STATEIMAGEMASK;
    change.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    return Usable() && Put(0, change) &&
           SendMessageW(list_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(memory_)) != 0;
}

bool RemoteListView::DoubleClickCell(int row, int column) const {
    LVITEMW select{};
    select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    select.state = LVIS_SELECTED | LVIS_FOCUSED;
    RECT cell{};
    // On input the message takes the subitem's index in top and the wanted part in left; the
    // answer overwrites both.
    cell.top = column;
    cell.left = LVIR_BOUNDS;
    // Both structures use offset 0, so the selection must be sent before the rectangle request
    // replaces it.
    if (!Usable() || !Put(0, select) ||
        !SendMessageW(list_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(memory_)) ||
        !Put(0, cell) ||
        !SendMessageW(list_, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(memory_)) ||
        !Get(0, cell)) {
        return false;
    }
    // The first column's bounds are the whole row's: its middle would lie in another column.
    const int x = column == 0 ? cell.left + 10 : (cell.left + cell.right) / 2;
    const int y = (cell.top + cell.bottom) / 2;
    // Posted, not sent, so the call returns without waiting for whatever the double click opens.
    PostMessageW(list_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(list_, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    return true;
}
