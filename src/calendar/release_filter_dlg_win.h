// The filter dialog: a box per country and the fewest stars the day list and the calendar's day
// marks show. OK writes the choice into the extras (the caller saves them and fills the list
// again); Cancel changes nothing.
#pragma once

#include <cstdint>

#include "calendar/filter_choice.h"
#include "model/extras_file.h"
#include "ui/dialog.h"

class CReleaseFilterDlg final : public ui::Dialog {
  public:
    // The minimum is offered from one star to `highestImportance`.
    CReleaseFilterDlg(ExtraSettings& extras, int32_t highestImportance);

  protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode) override;
    void OnOK() override;

  private:
    void TickEveryCountry(bool ticked) const;

    ExtraSettings& extras_;
    int32_t highestImportance_;
};
