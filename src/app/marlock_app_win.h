// The application object of Ticklark.
#pragma once

#include "ui/application.h"

class CMarlockApp : public ui::Application {
  protected:
    bool InitInstance() override;
    int ExitInstance() override;
};
