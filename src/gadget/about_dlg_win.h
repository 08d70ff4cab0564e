// The about box: the product name and version.
#pragma once

#include "ui/dialog.h"

class CAboutDlg final : public ui::Dialog {
  public:
    CAboutDlg();

  protected:
    bool OnInitDialog() override;
};
