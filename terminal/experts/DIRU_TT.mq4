//+------------------------------------------------------------------+
//| DIRU_TT: the second build of Ticklark's auto-trade adviser DIRU.  |
//| What differs from DIRU (all marked "#ifdef DIRU_TT" in DIRU.mq4): |
//|  - the take-profit is nearer: 15 pips instead of 40;              |
//|  - once a trade is more than 10 pips in profit, its stop trails   |
//|    the price at 10 pips (input TrailingStopPips);                 |
//|  - its own magic number (52012), so DIRU and DIRU_TT can run on   |
//|    one account without touching each other's orders.              |
//| Everything else is DIRU.mq4, which must lie beside this file.     |
//+------------------------------------------------------------------+
#define DIRU_TT
#include "DIRU.mq4"
