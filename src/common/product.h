// Names the user sees in every message box of both programs, and in their version resources.
// The resource scripts and the installer script (installer/ticklark.nsi) read these macros too,
// hence one definition per line and the guard around what a resource script cannot read.
#pragma once

#define TKL_PRODUCT_NAME "ティックラーク"
#define TKL_COMPANY_NAME "Ticklark"
#define TKL_COPYRIGHT "Copyright (C) 2026 Ticklark"
// Held while the program runs: a second copy, and the installer, see it.
#define TKL_SINGLE_INSTANCE_MUTEX "IAZR___MUTEX"

#ifndef RC_INVOKED
#include <string_view>

inline constexpr std::string_view kProductCaption = TKL_PRODUCT_NAME;
#endif
