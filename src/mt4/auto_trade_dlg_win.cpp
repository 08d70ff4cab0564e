/*
 * Shows the upcoming releases in a grid and turns double clicks and the clear button into changes
 * of the shared auto-trade list. OnInitDialog builds rows_ once, and from then on list row i
 * stands for rows_[i], so the grid must not be sorted or lose rows on its own. Each change follows
 * one path: edit the entry, call MarkChangedByUser, then SaveAndRefill, which saves and redraws
 * the three setting columns from the entries.
 */
#include "mt4/auto_trade_dlg_win.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <string>

#include "mt4/auto_trade_currency_dlg_win.h"
#include "res/resource.h"
#include "ui/list_view.h"

namespace {

namespace list_view = ui::list_view;

struct ColumnLook {
    const char* header;
    int width;
};
constexpr std::array<ColumnLook, 4> kColumns = {{
    {"指標情報", 260},
    {"対象通貨", 120},
    {"売買", 40},
    {"IA連携", 40},
}};

}  // namespace

CAutoBASetDlg::CAutoBASetDlg(AutoTradeDialogContext context)
    : ui::Dialog(IDD_AUTO_TRADE_LIST), context_(std::move(context)) {
    // The list-view class has to be registered before the dialog's window is created, because a
    // template that names an unregistered class does not open.
    const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
}

bool CAutoBASetDlg::OnInitDialog() {
    HWND list = Item(IDC_AUTO_TRADE_LIST);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // The planned widths are too narrow for the short headers in some fonts ("IA連携" showed
    // as "IA..."): those columns grow to their headers, the indicator column gives up the room.
    int indicatorWidth = kColumns[kIndicatorColumn].width;
    // The total width stays at the planned 460: if the last header needs 52 instead of 40, that
    // column gets 52 and the indicator column drops from 260 to 248. The indicator column is added
    // first, before the others are measured, so its final width is set after the loop.
    for (size_t column = 0; column < kColumns.size(); ++column) {
        int width = kColumns[column].width;
        if (column != kIndicatorColumn) {
            width = std::max(width, list_view::HeaderTextWidth(list, kColumns[column].header));
            indicatorWidth -= width - kColumns[column].width;
        }
        list_view::AddColumn(list, static_cast<int>(column), kColumns[column].header, width);
    }
    SendMessageW(list, LVM_SETCOLUMNWIDTH, kIndicatorColumn, indicatorWidth);
    rows_ = BuildAutoTradeRows(context_.store, context_.now, context_.alertRank);
    for (const AutoTradeRow& row : rows_) {
        list_view::AddRow(list, row.text, row.indicatorId);
    }
    FillColumns();
    return true;
}

INT_PTR CAutoBASetDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
        if (notice->idFrom == IDC_AUTO_TRADE_LIST && notice->code == NM_DBLCLK) {
            OnDoubleClick(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->ptAction);
            return TRUE;
        }
    }
    return ui::Dialog::HandleMessage(message, wParam, lParam);
}

bool CAutoBASetDlg::OnCommand(int id, int notifyCode) {
    if (id == IDC_AUTO_TRADE_CLEAR_ALL) {
        // Only entries that have a row here are cleared; entries of past or less important
        // releases keep their settings.
        ClearListedEntries(context_.list, rows_);
        // The mark must come before the save: while an unreadable file is held back,
        // AutoTradeList::Save returns without writing.
        context_.list.MarkChangedByUser();
        SaveAndRefill();
        return true;
    }
    return ui::Dialog::OnCommand(id, notifyCode);
}

void CAutoBASetDlg::OnDoubleClick(POINT inList) {
    HWND list = Item(IDC_AUTO_TRADE_LIST);
    const int selected = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
    // The row comes from the selection and only the column from the click point. No selection
    // gives -1, and a release no longer in the store gives null; both change nothing and just
    // refill the grid.
    const IndicatorRecord* record = selected < 0 || static_cast<size_t>(selected) >= rows_.size()
                                        ? nullptr
                                        : context_.store.findById(rows_[selected].indicatorId);
    if (record != nullptr) {
        LVHITTESTINFO hit{};
        hit.pt = inList;
        SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.iSubItem == kEaLinkColumn) {
            ToggleEaLink(context_.list, record->id);
            context_.list.MarkChangedByUser();
        } else {
            CAutoBACurDlg currencies(context_.list, record->name.str(), record->id);
            if (currencies.DoModal(Handle()) == IDOK) {
                context_.list.MarkChangedByUser();
            }
        }
    }
    // This runs after a cancelled currency dialog too, but without the mark, so a held-back file
    // stays untouched.
    SaveAndRefill();
}

void CAutoBASetDlg::SaveAndRefill() {
    context_.saveList();
    FillColumns();
}

void CAutoBASetDlg::FillColumns() {
    HWND list = Item(IDC_AUTO_TRADE_LIST);
    for (size_t row = 0; row < rows_.size(); ++row) {
        const std::optional<AutoTradeColumns> columns =
            ColumnsOfRow(context_.list, context_.store, rows_[row].indicatorId);
        // The release has left the store: its row stays, with the texts it last had, so that the
        // row numbers still match rows_.
        if (!columns) {
            continue;
        }
        const int at = static_cast<int>(row);
        list_view::SetCellText(list, at, kCurrencyColumn, columns->currencies);
        list_view::SetCellText(list, at, kDirectionColumn, columns->direction);
        list_view::SetCellText(list, at, kEaLinkColumn, columns->eaLink);
    }
}
