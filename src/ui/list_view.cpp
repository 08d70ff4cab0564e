/*
 * Wraps single list view messages in functions that take code page 932 texts. Each widens its text
 * into a local string, which is enough because SendMessageW returns only after the list has dealt
 * with it. Nothing is kept between calls; rows and columns are addressed by zero-based index.
 */
#include "ui/list_view.h"

#include <commctrl.h>

#include "common/wide_win.h"

namespace ui::list_view {
namespace {

// The list view's state images of an unticked box (1) and of a ticked one (2).
constexpr UINT kUntickedImage = 1;
constexpr UINT kTickedImage = 2;

}  // namespace

void AddColumn(HWND list, int column, std::string_view header, int width) {
    std::wstring text = Widen(header);
    LVCOLUMNW inserted{};
    inserted.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    inserted.pszText = text.data();
    inserted.cx = width;
    // Ties the column to the cells of the same number, the ones SetCellText and CellText address.
    inserted.iSubItem = column;
    SendMessageW(list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&inserted));
}

// The list measures the bare text in its own font, so a text 50 pixels wide asks for a column of
// 64.
int HeaderTextWidth(HWND list, std::string_view header) {
    constexpr int kHeaderPadding = 14;  // the header control's room left and right of its text
    const std::wstring text = Widen(header);
    return static_cast<int>(
               SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str()))) +
           kHeaderPadding;
}

int AddRow(HWND list, std::string_view text, LPARAM data) {
    std::wstring wide = Widen(text);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    // An index equal to the row count appends. A list that sorts itself may place the row
    // elsewhere, so callers should use the returned index, which is -1 on failure.
    item.iItem = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = wide.data();
    item.lParam = data;
    return static_cast<int>(
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void SetCellText(HWND list, int row, int column, std::string_view text) {
    std::wstring wide = Widen(text);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = wide.data();
    SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

std::string CellText(HWND list, int row, int column) {
    // The list answers with the characters it copied, so a full buffer may mean a cut text.
    std::wstring wide(MAX_PATH, L'\0');
    for (;;) {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = wide.data();
        item.cchTextMax = static_cast<int>(wide.size());
        const LRESULT copied =
            SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        // With 260 characters of room, up to 258 copied ones are surely the whole text; 259 fill
        // the buffer, so the read is repeated with 520.
        if (copied < static_cast<LRESULT>(wide.size()) - 1) {
            wide.resize(copied);
            return Narrow(wide);
        }
        wide.assign(wide.size() * 2, L'\0');
    }
}

Tick RowTick(HWND list, int row) {
    // The state image number sits in bits 12 to 15: a ticked row answers 0x2000, which becomes 2.
    // A row without a box has 0 and gives Tick::None.
    const UINT image =
        static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK)) >> 12;
    return image == kTickedImage     ? Tick::Ticked
           : image == kUntickedImage ? Tick::Unticked
                                     : Tick::None;
}

void SetRowTicked(HWND list, int row, bool ticked) {
    LVITEMW item{};
    // Limits the change to the check box; the row's selection and focus stay as they are.
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(ticked ? kTickedImage : kUntickedImage);
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

}  // namespace ui::list_view
