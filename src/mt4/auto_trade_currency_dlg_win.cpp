/*
 * Lets the user tick pairs and pick a direction for one release, and writes the choice back only
 * on OK. OnInitDialog loads CurrentCurrencyChoice into the controls, and OnOK collects them into a
 * fresh CurrencyChoice for ApplyCurrencyChoice. Both rely on position alone: row i is pair i and
 * combo index d is direction d, so neither control may be reordered or sorted. Marking the list as
 * changed and saving it are left to the caller, which looks at the result of DoModal.
 */
#include "mt4/auto_trade_currency_dlg_win.h"

#include <commctrl.h>

#include <array>

#include "common/wide_win.h"
#include "mt4/auto_trade_rows.h"
#include "res/resource.h"
#include "ui/list_view.h"

namespace {

constexpr int kPairColumnWidth = 80;
// In the order of the direction word's values.
constexpr std::array<std::string_view, 3> kDirections = {"売買", "売りのみ", "買いのみ"};

}  // namespace

CAutoBACurDlg::CAutoBACurDlg(AutoTradeList& list, std::string indicatorName, int32_t indicatorId)
    : ui::Dialog(IDD_AUTO_TRADE_CURRENCY),
      list_(list),
      indicatorName_(std::move(indicatorName)),
      indicatorId_(indicatorId) {}

bool CAutoBACurDlg::OnInitDialog() {
    SetItemText(IDC_CURRENCY_INDICATOR, "対象指標\n" + indicatorName_);
    HWND list = Item(IDC_CURRENCY_LIST);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    ui::list_view::AddColumn(list, 0, "通貨", kPairColumnWidth);

    const CurrencyChoice current = CurrentCurrencyChoice(list_, indicatorId_);
    for (size_t pair = 0; pair < kOfferedCurrencyPairs; ++pair) {
        const int row = ui::list_view::AddRow(list, kCurrencyPairs[pair]);
        ui::list_view::SetRowTicked(list, row, current.pairs[pair]);
    }
    HWND directions = Item(IDC_CURRENCY_DIRECTION);
    for (const std::string_view direction : kDirections) {
        SendMessageW(directions, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Widen(direction).c_str()));
    }
    // A stored direction outside 0 to 2 selects nothing here, so OnOK then reads CB_ERR and stores
    // 0, both sides.
    SendMessageW(directions, CB_SETCURSEL, current.direction, 0);
    return true;
}

void CAutoBACurDlg::OnOK() {
    HWND list = Item(IDC_CURRENCY_LIST);
    CurrencyChoice choice;
    for (size_t pair = 0; pair < kOfferedCurrencyPairs; ++pair) {
        choice.pairs[pair] =
            ui::list_view::RowTick(list, static_cast<int>(pair)) == ui::list_view::Tick::Ticked;
    }
    const LRESULT direction = SendMessageW(Item(IDC_CURRENCY_DIRECTION), CB_GETCURSEL, 0, 0);
    choice.direction = direction == CB_ERR ? 0 : static_cast<int32_t>(direction);
    ApplyCurrencyChoice(list_, indicatorId_, choice);
    ui::Dialog::OnOK();
}
