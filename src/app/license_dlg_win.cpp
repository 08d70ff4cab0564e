#include "app/license_dlg_win.h"

#include "app/terms.h"
#include "res/resource.h"

CLicenseDlg::CLicenseDlg() : ui::Dialog(IDD_LICENSE) {}

bool CLicenseDlg::OnInitDialog() {
    termsEdit_ = Item(IDC_TERMS_TEXT);
    SetItemText(IDC_TERMS_TEXT, kTermsText);
    // Caret at the start with nothing selected (the dialog would select the whole text when it
    // gives the edit the focus itself).
    SetFocus(termsEdit_);
    SendMessageW(termsEdit_, EM_SETSEL, 0, 0);
    SendMessageW(termsEdit_, EM_SCROLLCARET, 0, 0);
    return false;
}

void CLicenseDlg::OnOK() {
    agreed_ = false;
    EndDialog(IDOK);
}

void CLicenseDlg::OnCancel() {
    agreed_ = IsChecked(IDC_TERMS_AGREE);
    EndDialog(IDCANCEL);
}
