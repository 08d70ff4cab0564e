// Names the user sees in every message box of both programs.
#pragma once

#include <string_view>

inline constexpr std::string_view kProductCaption = "ティックラーク";
