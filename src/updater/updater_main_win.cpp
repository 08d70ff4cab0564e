// tklupdater: the window that will bring Ticklark's files up to date from the data server.
#include <windows.h>

#include "res/resource.h"
#include "ui/dialog.h"

namespace {

class UpdaterDialog : public ui::Dialog {
  public:
    UpdaterDialog() : ui::Dialog(IDD_UPDATER) {}
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    UpdaterDialog dialog;
    dialog.DoModal();
    return 0;
}
