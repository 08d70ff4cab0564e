// The auto-trade list dialog: the releases ahead, one row per moment, with the pairs, direction
// and "IA連携" mark armed for each. Every change is saved at once, so the gadget publishes it at
// its next publishing tick.
#pragma once

#include <functional>
#include <vector>

#include "calendar/indicator_store.h"
#include "mt4/auto_trade_list.h"
#include "mt4/auto_trade_rows.h"
#include "ui/dialog.h"

struct AutoTradeDialogContext {
    AutoTradeList& list;
    const IndicatorStore& store;
    int32_t alertRank;
    int64_t now;  // the rows are the releases after this moment
    // Writes "iaacm.dat".
    std::function<void()> saveList;
};

// CAutoBASetDlg: dialog 187.
class CAutoBASetDlg final : public ui::Dialog {
  public:
    explicit CAutoBASetDlg(AutoTradeDialogContext context);

    enum Column { kIndicatorColumn, kCurrencyColumn, kDirectionColumn, kEaLinkColumn };

  protected:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode) override;
    void OnOK() override {}  // there is no OK: Enter does not close the list

  private:
    void OnDoubleClick(POINT inList);
    // Each row's pairs, direction and mark from its entry.
    void FillColumns();
    void SaveAndRefill();

    AutoTradeDialogContext context_;
    std::vector<AutoTradeRow> rows_;
};
