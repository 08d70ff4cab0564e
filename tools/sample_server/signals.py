"""Trade signals "zrnhnd_data.dat", sender names "zrnhnd_trader.dat" and sender messages
"zrnhnd_message.dat" (all Shift-JIS, lines of "," fields, CR LF).

Signal line fields:
  0 signal number (the gadget's duplicate test)   1 the same number (shown after "#")
  2 signal time, seconds since 1970 (store key)    3 sender name
  4 symbol (heading)                               5 action: N open, M modify, C close
  6 side: B buy, S sell                            7 price (open, or close price)
  8 stop loss ("0.000" when none)                  9 take profit ("0.000" when none)
  10 lots                                          11 local time "YYYY.MM.DD HH:MM:SS"
  12 sender number                                 13 ticket (links open, modify and close)
The signal time is field 2 so that the newest signal's age can be read from the store key.
"""
from __future__ import annotations

import datetime as dt
import random
import threading
from dataclasses import dataclass, replace

from timeutil import local, local_instant

NUMBER_EPOCH = 1_704_067_200  # 2024-01-01 UTC; signal numbers count minutes from here


@dataclass(frozen=True)
class Sender:
    number: int
    name: str
    style: str


SENDERS = (
    Sender(101, "FXロジック研究所", "スイング"),
    Sender(102, "為替ラボ東京", "デイトレード"),
    Sender(103, "スキャル道場", "スキャルピング"),
    Sender(104, "ポンド円トレンド倶楽部", "トレンドフォロー"),
)
UNKNOWN_SENDER = 199  # writes one message but is not in the sender list

SYMBOLS = {  # symbol: (typical price, decimals, pip)
    "USDJPY": (150.0, 3, 0.01), "EURJPY": (162.0, 3, 0.01), "GBPJPY": (193.0, 3, 0.01),
    "AUDJPY": (98.0, 3, 0.01), "EURUSD": (1.08, 5, 0.0001), "GBPUSD": (1.27, 5, 0.0001),
}


@dataclass(frozen=True)
class Trade:
    ticket: int
    sender: Sender
    symbol: str
    side: str  # "B" or "S"
    entry: float
    stop: float
    target: float


@dataclass(frozen=True)
class Signal:
    number: int
    ts: int
    trade: Trade
    action: str  # "N", "M" or "C"
    price: float  # entry price, or close price for "C"

    def line(self) -> str:
        decimals = SYMBOLS[self.trade.symbol][1]
        zero = f"{0:.{decimals}f}"
        stop, target = f"{self.trade.stop:.{decimals}f}", f"{self.trade.target:.{decimals}f}"
        if self.action == "C":
            stop = target = zero
        fields = (self.number, self.number, self.ts, self.trade.sender.name, self.trade.symbol,
                  self.action, self.trade.side, f"{self.price:.{decimals}f}", stop, target,
                  "0.10", local(self.ts).strftime("%Y.%m.%d %H:%M:%S"),
                  self.trade.sender.number, self.trade.ticket)
        return ",".join(str(field) for field in fields) + "\r\n"


def open_trade(rng: random.Random, ticket: int, sender: Sender, symbol: str, side: str,
               level: float) -> Trade:
    _, decimals, pip = SYMBOLS[symbol]
    entry = round(level * rng.uniform(0.998, 1.002), decimals)
    direction = 1 if side == "B" else -1
    stop = round(entry - direction * pip * rng.choice((30, 40, 50)), decimals)
    target = round(entry + direction * pip * rng.choice((60, 80, 100)), decimals)
    return Trade(ticket, sender, symbol, side, entry, stop, target)


def moved_stop(trade: Trade) -> Trade:
    """Stop moved to break-even plus a little, as senders do once a trade runs."""
    _, decimals, pip = SYMBOLS[trade.symbol]
    direction = 1 if trade.side == "B" else -1
    return replace(trade, stop=round(trade.entry + direction * pip * 5, decimals))


def close_price(trade: Trade, rng: random.Random) -> float:
    _, decimals, _ = SYMBOLS[trade.symbol]
    return round(trade.entry + (trade.target - trade.entry) * rng.uniform(-0.4, 0.9), decimals)


class SignalBook:
    """The signal feed: a history over the two days before start, and in live mode one new
    signal per tick that continues an open trade or opens a new one."""

    def __init__(self, today: dt.date, start: float) -> None:
        self._lock = threading.Lock()
        self._rng = random.Random(f"signals|{today.isoformat()}")
        self._signals: list[Signal] = []
        self._open: list[Trade] = []
        self._next_ticket = 880000 + (today.toordinal() % 1000) * 100
        self._levels = {symbol: price * self._rng.uniform(0.97, 1.03)
                        for symbol, (price, _, _) in sorted(SYMBOLS.items())}
        self._history(today - dt.timedelta(days=2))

    def _history(self, day: dt.date) -> None:
        def at(days: int, hour: int, minute: int) -> int:
            d = day + dt.timedelta(days=days)
            return local_instant(dt.datetime(d.year, d.month, d.day, hour, minute,
                                             self._rng.randrange(60)))

        # In time order: every action kind, on both sides.
        usdjpy = self._open_new(SENDERS[0], "USDJPY", "B", at(0, 9, 12))
        self._modify(usdjpy, at(0, 13, 5))
        eurusd = self._open_new(SENDERS[1], "EURUSD", "S", at(0, 16, 40))
        self._close(eurusd, at(0, 22, 18))
        self._close(usdjpy, at(1, 2, 47))
        gbpjpy = self._open_new(SENDERS[3], "GBPJPY", "S", at(1, 10, 3))
        self._open_new(SENDERS[2], "AUDJPY", "B", at(1, 15, 26))
        self._modify(gbpjpy, at(1, 18, 54))

    def _number(self, ts: int) -> int:
        number = (ts - NUMBER_EPOCH) // 60
        if self._signals:
            number = max(number, self._signals[-1].number + 1)
        return number

    def _add(self, trade: Trade, action: str, price: float, ts: int) -> None:
        ts = max(ts, self._signals[-1].ts) if self._signals else ts  # keys never go back
        self._signals.append(Signal(self._number(ts), ts, trade, action, price))

    def _find(self, ticket: int) -> Trade:
        return next(trade for trade in self._open if trade.ticket == ticket)

    def _open_new(self, sender: Sender, symbol: str, side: str, ts: int) -> Trade:
        trade = open_trade(self._rng, self._next_ticket, sender, symbol, side,
                           self._levels[symbol])
        self._next_ticket += 1
        self._open.append(trade)
        self._add(trade, "N", trade.entry, ts)
        return trade

    def _modify(self, trade: Trade, ts: int) -> None:
        moved = moved_stop(self._find(trade.ticket))
        self._open = [moved if t.ticket == trade.ticket else t for t in self._open]
        self._add(moved, "M", moved.entry, ts)

    def _close(self, trade: Trade, ts: int) -> None:
        trade = self._find(trade.ticket)
        self._open.remove(trade)
        self._add(trade, "C", close_price(trade, self._rng), ts)

    def add_live(self, now: float) -> Signal:
        with self._lock:
            ts = int(now)
            roll = self._rng.random()
            if self._open and roll < 0.35:
                self._close(self._rng.choice(self._open), ts)
            elif self._open and roll < 0.6:
                self._modify(self._rng.choice(self._open), ts)
            else:
                sender = self._rng.choice(SENDERS)
                symbol = self._rng.choice(sorted(SYMBOLS))
                self._open_new(sender, symbol, self._rng.choice("BS"), ts)
            return self._signals[-1]

    def render(self) -> bytes:
        with self._lock:
            return "".join(signal.line() for signal in self._signals).encode("cp932")


def render_senders() -> bytes:
    lines = (f"{s.number},{s.name},{s.style}\r\n" for s in SENDERS)
    return "".join(lines).encode("cp932")


MESSAGES = (  # (sender number, hours before start, text); no "," inside the text
    (101, 40, "今週は米CPIの発表を控えてドル円の押し目買いを基本戦略とします。"),
    (102, 33, "ユーロドルは戻り売り目線です。<b>1.0900</b>付近を損切りの目安にしています。"),
    (104, 30, "ポンド円は英中銀会合までレンジを想定。200円手前では無理に追いかけません。"),
    (UNKNOWN_SENDER, 26, "【運営より】シグナル配信の時刻表示を日本時間に統一しました。"),
    (103, 20, "本日の東京時間は値動きが小さいため短期売買を控えめにします。"),
    (101, 12, "ドル円の買いポジションは建値にストップを移動しました。"),
    (102, 6, "米指標発表前後はスプレッドの拡大に注意してください。"),
    (104, 3, "ポンド円の売りポジションを継続中です。<br>利益確定は段階的に行う予定です。"),
)


def render_messages(start: float) -> bytes:
    """Message lines: id, sender number, sort key (posting time), text, posting time."""
    # Anchored to the hour, so a restart within the hour keeps the ids.
    anchor = int(start) // 3600 * 3600
    lines = []
    for sender, hours, text in MESSAGES:
        ts = anchor - hours * 3600
        lines.append(f"{ts // 60},{sender},{ts},{text},{local(ts):%Y/%m/%d %H:%M}\r\n")
    return "".join(lines).encode("cp932")
