// The gadget window, run modally for the whole life of the program. For now a plain window
// titled for the expert advisers that saves everything when it closes.
#pragma once

#include "app/app_state.h"
#include "ui/dialog.h"

class CMarlockDlg : public ui::Dialog {
public:
    explicit CMarlockDlg(AppState& state);

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    AppState& state_;
};
