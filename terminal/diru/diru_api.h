// What diru.dll exports to the expert advisers (MQL4 "#import"): plain __stdcall functions with
// undecorated names. MQL4 passes int as int32, long as int64, string as a UTF-16 pointer, and a
// value "&" or an array as a pointer.
#pragma once

#include <cstdint>

#ifdef DIRU_BUILDING_LIBRARY
#define DIRU_API __declspec(dllexport)
#else
#define DIRU_API __declspec(dllimport)
#endif

// Results of DiruReadNextOrder.
inline constexpr int32_t kDiruGadgetNotRunning = -1;
inline constexpr int32_t kDiruNothingArmed = 0;
inline constexpr int32_t kDiruOrderArmed = 1;

extern "C" {

// The next armed auto-trade order the running gadget publishes: release time (seconds since
// 1970 UTC), currency bits and side code (0 both, 1 buy only, 2 sell only). The outputs are 0
// unless the result is kDiruOrderArmed.
DIRU_API int32_t __stdcall DiruReadNextOrder(int64_t* releaseTime, int32_t* currencyBits,
                                             int32_t* side);

// 1 when the terminal's symbol is one of the pairs the currency bits trade, else 0.
DIRU_API int32_t __stdcall DiruTradesSymbol(int32_t currencyBits, const wchar_t* symbol);

// 1 when the terminal's symbol is the pair, a broker's suffix aside, else 0.
DIRU_API int32_t __stdcall DiruSymbolIsPair(const wchar_t* symbol, const wchar_t* pair);

// One pip in price for a symbol's point and digits (MarketInfo's MODE_POINT and MODE_DIGITS).
DIRU_API double __stdcall DiruPipSize(double point, int32_t digits);

// Reads one line of "ZRGCOPY.csv". Returns the verdict (0 usable, 1 too few columns, 2 a price
// that is no number, 3 a time that is none); the outputs are filled only for a usable line:
// action 1 open, 2 close, 3 change; side 1 buy, 2 sell, 0 neither; time as MQL4's datetime.
DIRU_API int32_t __stdcall DiruParseSignalLine(const wchar_t* line, int32_t* action, int32_t* side,
                                               double* price1, double* price2, double* price3,
                                               int64_t* time);

// Copies column `column` (from 1) of the line into `buffer` of `capacity` characters, ended by
// a 0 and cut to fit. Returns the column's full length, or -1 when the line has no such column.
DIRU_API int32_t __stdcall DiruSignalColumn(const wchar_t* line, int32_t column, wchar_t* buffer,
                                            int32_t capacity);
}
