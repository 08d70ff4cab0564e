#include "ui/application.h"

#include "ui/app_messages.h"

// The private messages are numbered from the system's first free message.
static_assert(app_message::kUserBase == WM_USER);

namespace ui {

int Application::Run() {
    InitInstance();
    return ExitInstance();
}

int Application::ExitInstance() {
    // A quit message posted while starting carries the exit code.
    MSG message;
    if (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        return static_cast<int>(message.wParam);
    }
    return 0;
}

}  // namespace ui
