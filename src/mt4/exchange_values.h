// The three values the gadget publishes to the expert adviser for the next armed auto-trade
// release: its time, the currency bits and the side to trade.
#pragma once

#include <array>
#include <cstdint>

#include "calendar/indicator_store.h"
#include "mt4/auto_trade_list.h"

// The side codes the expert adviser reads.
inline constexpr int32_t kTradeBothSides = 0;
inline constexpr int32_t kTradeBuyOnly = 1;
inline constexpr int32_t kTradeSellOnly = 2;

// Release time (low 32 bits), currency bits (word 1) and side code; all 0 when no release within
// the next 7 days is armed.
std::array<int32_t, 3> NextOrderValues(const IndicatorStore& store, const AutoTradeList& list,
                                       int64_t now);
