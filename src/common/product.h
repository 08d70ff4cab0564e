// Names the user sees in every message box of both programs, and in their version resources
// (res/program_identity.rc reads the macro, hence the guard around what a resource script
// cannot read).
#pragma once

#define TKL_PRODUCT_NAME "ティックラーク"

#ifndef RC_INVOKED
#include <string_view>

inline constexpr std::string_view kProductCaption = TKL_PRODUCT_NAME;
#endif
