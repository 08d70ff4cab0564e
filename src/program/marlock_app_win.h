// The application object of Ticklark.
#pragma once

#include "ui/application.h"

// CMarlockApp: Ticklark's application object (start-up, the gadget run modally, shutdown).
class CMarlockApp : public ui::Application {
  protected:
    bool InitInstance() override;
    int ExitInstance() override;
};
