#include "gadget/marlock_dlg_win.h"

#include "mt4/terminal_layout.h"
#include "res/resource.h"

CMarlockDlg::CMarlockDlg(AppState& state) : ui::Dialog(IDD_GADGET), state_(state) {}

bool CMarlockDlg::OnInitDialog() {
    state_.shell.mainWindow = Handle();
    SetTitle(mt4::kGadgetWindowTitle);
    return true;
}

void CMarlockDlg::OnDestroy() {
    state_.SaveAll();
    state_.shell.mainWindow = nullptr;
}
