// How the start-up benchmark finds the empty-window program's window.
#pragma once

inline constexpr wchar_t kEmptyWindowClass[] = L"TklBenchEmptyWindow";
inline constexpr wchar_t kEmptyWindowTitle[] = L"__TKL_BENCH_EMPTY__";
