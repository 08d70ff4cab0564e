// The names of the countries of an indicator record's country code, as the user reads them.
#pragma once

#include <cstdint>
#include <string_view>

// Codes 0 to 15.
inline constexpr int32_t kCountryCount = 16;

// "カナダ", "スイス", "ユーロ圏" ... "中国"; empty for a code outside the table (-1: none).
std::string_view CountryName(int32_t country);
