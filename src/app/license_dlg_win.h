// The terms-of-use dialog: the program runs only when the user ticks the agreement and closes
// the dialog (Enter closes it without agreement).
#pragma once

#include "ui/dialog.h"

class CLicenseDlg : public ui::Dialog {
  public:
    CLicenseDlg();

    bool Agreed() const { return agreed_; }

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

  private:
    HWND termsEdit_ = nullptr;
    bool agreed_ = false;
};
