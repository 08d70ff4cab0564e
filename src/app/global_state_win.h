// The running program's one application state, reached directly by the Windows layer.
#pragma once

#include "app/app_state.h"

extern AppState g_appState;
