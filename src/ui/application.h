// The process's application object: InitInstance does the program's work (the main window runs
// modally inside it), ExitInstance releases what it acquired and gives the exit code.
#pragma once

#include <windows.h>

namespace ui {

class Application {
  public:
    virtual ~Application() = default;

    // InitInstance, then ExitInstance whatever InitInstance answered; the exit code.
    int Run();

  protected:
    virtual bool InitInstance() = 0;
    virtual int ExitInstance();
};

}  // namespace ui
