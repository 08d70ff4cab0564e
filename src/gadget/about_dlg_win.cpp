/*
 * Fills in the version line when the dialog opens.
 */
#include "gadget/about_dlg_win.h"

#include <cstdio>
#include <string>

#include "common/product.h"
#include "net/version_check.h"
#include "res/resource.h"

CAboutDlg::CAboutDlg() : ui::Dialog(IDD_ABOUTBOX) {}

bool CAboutDlg::OnInitDialog() {
    char version[96];
    // The last three digits are the padded decimals: 1042 shows as 1.042.
    std::snprintf(version, sizeof version, "%s version,%d.%03d",
                  std::string(kProductCaption).c_str(), kProgramVersion / 1000,
                  kProgramVersion % 1000);
    SetItemText(IDC_ABOUT_VERSION, version);
    return true;
}
