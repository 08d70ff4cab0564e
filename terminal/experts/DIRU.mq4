//+------------------------------------------------------------------+
//| DIRU: Ticklark's auto-trade expert adviser.                       |
//| Reads the next armed release the Ticklark gadget publishes (time, |
//| currency pairs, side) through diru.dll and, at the release time,  |
//| trades every pair of it that is in Market Watch: a market order   |
//| for "buy only" or "sell only", a stop order on each side for      |
//| "both". One chart is enough; the adviser trades all the pairs.    |
//| DIRU_TT.mq4 builds the second variant from this file.             |
//+------------------------------------------------------------------+
#property copyright "Ticklark"
#property version   "1.00"
#property strict
#ifdef DIRU_TT
#property description "Ticklark auto-trade (TT): trailing stop, nearer take-profit"
#else
#property description "Ticklark auto-trade: trades the pairs of the next armed release"
#endif

#import "diru.dll"
int    DiruReadNextOrder(long &releaseTime, int &currencyBits, int &side);
int    DiruTradesSymbol(int currencyBits, string symbol);
double DiruPipSize(double point, int digits);
#import

// As diru.dll answers.
#define DIRU_GADGET_NOT_RUNNING -1
#define DIRU_ORDER_ARMED         1
#define SIDE_BOTH                0
#define SIDE_BUY_ONLY            1
#define SIDE_SELL_ONLY           2

input double Lots             = 0.1;
input int    SlippagePoints   = 30;
input int    StopLossPips     = 20;
#ifdef DIRU_TT
input int    TakeProfitPips   = 15;
input int    TrailingStopPips = 10;   // the stop follows the price at this distance in profit
input int    MagicNumber      = 52012;
#else
input int    TakeProfitPips   = 40;
input int    MagicNumber      = 52011;
#endif
input int    StraddlePips     = 10;   // "both": the stop orders' distance from the price
input int    PendingMinutes   = 10;   // "both": unfilled stop orders expire after this
input int    LateSeconds      = 30;   // a release noticed later than this is not traded

// The order read before its release: once it is due, the gadget already publishes the next
// one, so the adviser keeps what it read.
datetime g_releaseTime  = 0;
int      g_currencyBits = 0;
int      g_side         = SIDE_BOTH;
// The last release traded, kept in a terminal global variable across restarts.
datetime g_lastTraded   = 0;

string TradedKey()
  {
   return StringFormat("DIRU_%d_traded", MagicNumber);
  }

int OnInit()
  {
   if(!TerminalInfoInteger(TERMINAL_DLLS_ALLOWED) || !MQLInfoInteger(MQL_DLLS_ALLOWED))
     {
      Alert("DIRU needs DLL imports allowed (diru.dll).");
      return(INIT_FAILED);
     }
   if(GlobalVariableCheck(TradedKey()))
      g_lastTraded = (datetime)GlobalVariableGet(TradedKey());
   EventSetTimer(1);
   return(INIT_SUCCEEDED);
  }

void OnDeinit(const int reason)
  {
   EventKillTimer();
   Comment("");
  }

void OnTimer()
  {
   long releaseTime = 0;
   int  currencyBits = 0;
   int  side = SIDE_BOTH;
   int  result = DiruReadNextOrder(releaseTime, currencyBits, side);
   datetime now = TimeGMT();
   // Until the kept order is due, the gadget's word holds: it may have been disarmed.
   if(result != DIRU_GADGET_NOT_RUNNING && (g_releaseTime == 0 || g_releaseTime > now))
     {
      bool fresh = result == DIRU_ORDER_ARMED && (datetime)releaseTime > g_lastTraded;
      g_releaseTime  = fresh ? (datetime)releaseTime : 0;
      g_currencyBits = currencyBits;
      g_side         = side;
     }
   if(g_releaseTime != 0 && now >= g_releaseTime)
     {
      if(now - g_releaseTime <= LateSeconds)
         TradeRelease();
      g_lastTraded = g_releaseTime;
      GlobalVariableSet(TradedKey(), (double)g_lastTraded);
      g_releaseTime = 0;
     }
#ifdef DIRU_TT
   TrailStops();
#endif
   ShowState(result);
  }

// The timer drives the adviser: a release comes at its time, not with a tick.
void OnTick()
  {
  }

void TradeRelease()
  {
   for(int i = 0; i < SymbolsTotal(true); i++)
     {
      string symbol = SymbolName(i, true);
      if(DiruTradesSymbol(g_currencyBits, symbol) != 1)
         continue;
      double ask = MarketInfo(symbol, MODE_ASK);
      double bid = MarketInfo(symbol, MODE_BID);
      if(g_side == SIDE_BUY_ONLY)
         Send(symbol, OP_BUY, ask, 1, 0);
      else if(g_side == SIDE_SELL_ONLY)
         Send(symbol, OP_SELL, bid, -1, 0);
      else
        {
         double distance = StraddlePips * Pip(symbol);
         datetime expiry = TimeCurrent() + PendingMinutes * 60;
         Send(symbol, OP_BUYSTOP, ask + distance, 1, expiry);
         Send(symbol, OP_SELLSTOP, bid - distance, -1, expiry);
        }
     }
  }

// `direction` is 1 for a buy, -1 for a sell; stop and target are measured from `price`.
void Send(string symbol, int type, double price, int direction, datetime expiry)
  {
   int    digits = (int)MarketInfo(symbol, MODE_DIGITS);
   double pip    = Pip(symbol);
   double stop   = StopLossPips > 0 ? price - direction * StopLossPips * pip : 0;
   double target = TakeProfitPips > 0 ? price + direction * TakeProfitPips * pip : 0;
   int ticket = OrderSend(symbol, type, Lots, NormalizeDouble(price, digits), SlippagePoints,
                          NormalizeDouble(stop, digits), NormalizeDouble(target, digits),
                          "DIRU", MagicNumber, expiry, clrNONE);
   if(ticket < 0)
      Print("DIRU: order on ", symbol, " failed, error ", GetLastError());
  }

double Pip(string symbol)
  {
   return DiruPipSize(MarketInfo(symbol, MODE_POINT), (int)MarketInfo(symbol, MODE_DIGITS));
  }

#ifdef DIRU_TT
// Once a trade is in profit by more than the trailing distance, its stop follows the price.
void TrailStops()
  {
   for(int i = OrdersTotal() - 1; i >= 0; i--)
     {
      if(!OrderSelect(i, SELECT_BY_POS, MODE_TRADES) || OrderMagicNumber() != MagicNumber)
         continue;
      string symbol   = OrderSymbol();
      int    digits   = (int)MarketInfo(symbol, MODE_DIGITS);
      double distance = TrailingStopPips * Pip(symbol);
      double stop     = 0;
      if(OrderType() == OP_BUY)
        {
         stop = NormalizeDouble(MarketInfo(symbol, MODE_BID) - distance, digits);
         if(stop <= OrderOpenPrice() || stop <= OrderStopLoss())
            continue;
        }
      else if(OrderType() == OP_SELL)
        {
         stop = NormalizeDouble(MarketInfo(symbol, MODE_ASK) + distance, digits);
         if(stop >= OrderOpenPrice() || (OrderStopLoss() != 0 && stop >= OrderStopLoss()))
            continue;
        }
      else
         continue;
      if(!OrderModify(OrderTicket(), OrderOpenPrice(), stop, OrderTakeProfit(), 0, clrNONE))
         Print("DIRU: trailing stop on ", symbol, " failed, error ", GetLastError());
     }
  }
#endif

void ShowState(int result)
  {
   if(result == DIRU_GADGET_NOT_RUNNING)
      Comment("DIRU: the Ticklark gadget is not running.");
   else if(g_releaseTime == 0)
      Comment("DIRU: no armed release within seven days.");
   else
      Comment("DIRU: next release ", TimeToString(g_releaseTime, TIME_DATE | TIME_SECONDS),
              " GMT, side ", g_side, ", pairs 0x", StringFormat("%08X", g_currencyBits));
  }
//+------------------------------------------------------------------+
