/*
 * Turns a country code into its Japanese name by direct lookup in a fixed table.
 */
#include "calendar/country_names.h"

namespace {

// An entry's position is its code, so inserting or reordering names would shift the meaning of
// other codes.
constexpr std::string_view kNames[kCountryCount] = {
    "カナダ",            // 0
    "スイス",            // 1
    "ユーロ圏",          // 2
    "フランス",          // 3
    "英国",              // 4
    "ドイツ",            // 5
    "香港",              // 6
    "日本",              // 7
    "ニュージーランド",  // 8
    "南アフリカ",        // 9
    "米国",              // 10
    "スウェーデン",      // 11
    "オーストラリア",    // 12
    "ノルウェー",        // 13
    "シンガポール",      // 14
    "中国",              // 15
};

}  // namespace

std::string_view CountryName(int32_t country) {
    return country >= 0 && country < kCountryCount ? kNames[country] : std::string_view();
}
