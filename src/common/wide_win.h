// Code page 932 <-> wchar_t for calls into Windows (wchar_t is UTF-16 there).
#pragma once

#include <string>
#include <string_view>

#include "common/os.h"

inline std::wstring Widen(std::string_view cp932) {
    const std::u16string utf16 = os::Cp932ToUtf16(cp932);
    return std::wstring(utf16.begin(), utf16.end());
}

inline std::string Narrow(std::wstring_view wide) {
    return os::Utf16ToCp932(std::u16string(wide.begin(), wide.end()));
}
