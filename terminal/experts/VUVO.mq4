//+------------------------------------------------------------------+
//| VUVO: Ticklark's signal-copy expert adviser.                      |
//| Reads "ZRGCOPY.csv", which the Ticklark gadget keeps in this      |
//| terminal's Files folder with the newest trade signals (oldest     |
//| first), and follows each signal newer than the last one followed:|
//| "N" opens a trade on the signal's pair and side, "C" closes the   |
//| adviser's trades of that pair and side, any other code moves      |
//| their stop-loss and take-profit. diru.dll reads the lines.        |
//+------------------------------------------------------------------+
#property copyright "Ticklark"
#property version   "1.00"
#property strict
#property description "Ticklark signal copy: follows the signals of ZRGCOPY.csv"

#import "diru.dll"
int    DiruParseSignalLine(string line, int &action, int &side, double &price1, double &price2,
                           double &price3, long &time);
int    DiruSignalColumn(string line, int column, ushort &buffer[], int capacity);
int    DiruSymbolIsPair(string symbol, string pair);
double DiruPipSize(double point, int digits);
#import

// As diru.dll answers: verdicts, actions and sides of a line, and the column of the pair.
#define LINE_USABLE    0
#define SIGNAL_OPEN    1
#define SIGNAL_CLOSE   2
#define SIDE_BUY       1
#define SIDE_SELL      2
#define COLUMN_PAIR    2

#define SIGNAL_FILE    "ZRGCOPY.csv"
#define SHIFT_JIS      932

input double Lots            = 0.1;
input int    SlippagePoints  = 30;
input int    MaxDistancePips = 20;   // a new signal further than this from the price is left
input int    PollSeconds     = 5;
input int    MagicNumber     = 52021;

// The time of the newest signal followed, kept in a terminal global variable across restarts.
datetime g_lastFollowed = 0;

string FollowedKey()
  {
   return StringFormat("VUVO_%d_followed", MagicNumber);
  }

int OnInit()
  {
   if(!TerminalInfoInteger(TERMINAL_DLLS_ALLOWED) || !MQLInfoInteger(MQL_DLLS_ALLOWED))
     {
      Alert("VUVO needs DLL imports allowed (diru.dll).");
      return(INIT_FAILED);
     }
   if(GlobalVariableCheck(FollowedKey()))
      g_lastFollowed = (datetime)GlobalVariableGet(FollowedKey());
   EventSetTimer(PollSeconds);
   ReadSignals();
   return(INIT_SUCCEEDED);
  }

void OnDeinit(const int reason)
  {
   EventKillTimer();
  }

void OnTimer()
  {
   ReadSignals();
  }

// The timer drives the adviser: the file changes when the gadget polls, not with a tick.
void OnTick()
  {
  }

// Follows the file's signals newer than the last one followed. The very first reading only
// takes note of the signals already there: they may be hours old.
void ReadSignals()
  {
   int file = FileOpen(SIGNAL_FILE, FILE_READ | FILE_TXT | FILE_ANSI | FILE_SHARE_READ |
                       FILE_SHARE_WRITE, 0, SHIFT_JIS);
   if(file == INVALID_HANDLE)
      return;
   bool     follow = GlobalVariableCheck(FollowedKey());
   datetime newest = g_lastFollowed;
   while(!FileIsEnding(file))
     {
      string line = FileReadString(file);
      int    action = 0, side = 0;
      double price = 0, stop = 0, target = 0;
      long   time = 0;
      if(DiruParseSignalLine(line, action, side, price, stop, target, time) != LINE_USABLE ||
         (datetime)time <= g_lastFollowed)
         continue;
      if(follow)
         Follow(MarketSymbol(PairOf(line)), action, side, price, stop, target);
      if((datetime)time > newest)
         newest = (datetime)time;
     }
   FileClose(file);
   if(newest != g_lastFollowed || !follow)
     {
      g_lastFollowed = newest;
      GlobalVariableSet(FollowedKey(), (double)newest);
     }
  }

string PairOf(string line)
  {
   ushort text[32];
   if(DiruSignalColumn(line, COLUMN_PAIR, text, ArraySize(text)) < 0)
      return("");
   return(ShortArrayToString(text));
  }

// The Market Watch symbol of the pair, or "" when there is none.
string MarketSymbol(string pair)
  {
   for(int i = 0; i < SymbolsTotal(true); i++)
     {
      string symbol = SymbolName(i, true);
      if(DiruSymbolIsPair(symbol, pair) == 1)
         return(symbol);
     }
   return("");
  }

void Follow(string symbol, int action, int side, double price, double stop, double target)
  {
   if(symbol == "" || (side != SIDE_BUY && side != SIDE_SELL))
      return;
   int type = side == SIDE_BUY ? OP_BUY : OP_SELL;
   if(action == SIGNAL_OPEN)
      OpenTrade(symbol, type, price, stop, target);
   else
      for(int i = OrdersTotal() - 1; i >= 0; i--)
        {
         if(!OrderSelect(i, SELECT_BY_POS, MODE_TRADES) || OrderMagicNumber() != MagicNumber ||
            OrderSymbol() != symbol || OrderType() != type)
            continue;
         if(action == SIGNAL_CLOSE)
            CloseTrade(symbol, type);
         else
            MoveLimits(symbol, stop, target);
        }
  }

// At the market price, unless it has gone further from the signal's price than allowed; one
// trade per pair and side.
void OpenTrade(string symbol, int type, double price, double stop, double target)
  {
   for(int i = OrdersTotal() - 1; i >= 0; i--)
      if(OrderSelect(i, SELECT_BY_POS, MODE_TRADES) && OrderMagicNumber() == MagicNumber &&
         OrderSymbol() == symbol && OrderType() == type)
         return;
   int    digits = (int)MarketInfo(symbol, MODE_DIGITS);
   double market = MarketInfo(symbol, type == OP_BUY ? MODE_ASK : MODE_BID);
   double pip    = DiruPipSize(MarketInfo(symbol, MODE_POINT), digits);
   if(price > 0 && MathAbs(market - price) > MaxDistancePips * pip)
     {
      Print("VUVO: ", symbol, " is ", DoubleToString(MathAbs(market - price) / pip, 1),
            " pips from the signal's price; not followed.");
      return;
     }
   int ticket = OrderSend(symbol, type, Lots, market, SlippagePoints, NormalizeDouble(stop, digits),
                          NormalizeDouble(target, digits), "VUVO", MagicNumber, 0, clrNONE);
   if(ticket < 0)
      Print("VUVO: order on ", symbol, " failed, error ", GetLastError());
  }

// Closes the selected order.
void CloseTrade(string symbol, int type)
  {
   double price = MarketInfo(symbol, type == OP_BUY ? MODE_BID : MODE_ASK);
   if(!OrderClose(OrderTicket(), OrderLots(), price, SlippagePoints, clrNONE))
      Print("VUVO: closing on ", symbol, " failed, error ", GetLastError());
  }

// Gives the selected order the signal's stop-loss and take-profit (0: none).
void MoveLimits(string symbol, double stop, double target)
  {
   int digits = (int)MarketInfo(symbol, MODE_DIGITS);
   stop   = NormalizeDouble(stop, digits);
   target = NormalizeDouble(target, digits);
   if(stop == OrderStopLoss() && target == OrderTakeProfit())
      return;
   if(!OrderModify(OrderTicket(), OrderOpenPrice(), stop, target, 0, clrNONE))
      Print("VUVO: changing the limits on ", symbol, " failed, error ", GetLastError());
  }
//+------------------------------------------------------------------+
