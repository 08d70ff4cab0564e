// The currency dialog: which pairs the expert adviser may trade around one release, and in which
// direction. OK changes the release's entry; Cancel changes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "mt4/auto_trade_list.h"
#include "ui/dialog.h"

// CAutoBACurDlg: dialog 186.
class CAutoBACurDlg final : public ui::Dialog {
  public:
    CAutoBACurDlg(AutoTradeList& list, std::string indicatorName, int32_t indicatorId);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    AutoTradeList& list_;
    std::string indicatorName_;
    int32_t indicatorId_;
};
