"""Instants and local times. The feeds carry the server's local clock (its TZ), as the gadget
reads them in the PC's zone; releases are scheduled in each country's own zone."""
from __future__ import annotations

import datetime as dt
import functools
import time

try:
    from zoneinfo import ZoneInfo, ZoneInfoNotFoundError
except ImportError:  # pragma: no cover - Python without zoneinfo
    ZoneInfo = None  # type: ignore[assignment,misc]
    ZoneInfoNotFoundError = Exception  # type: ignore[assignment,misc]

# Standard offsets, used only when the system has no time-zone database.
_FALLBACK_HOURS = {
    "America/Toronto": -5, "America/New_York": -5, "Europe/Zurich": 1, "Europe/Brussels": 1,
    "Europe/Paris": 1, "Europe/Berlin": 1, "Europe/Stockholm": 1, "Europe/Oslo": 1,
    "Europe/London": 0, "Asia/Hong_Kong": 8, "Asia/Tokyo": 9, "Asia/Singapore": 8,
    "Asia/Shanghai": 8, "Pacific/Auckland": 12, "Africa/Johannesburg": 2,
    "Australia/Sydney": 10,
}


@functools.lru_cache(maxsize=None)
def zone(name: str) -> dt.tzinfo:
    if ZoneInfo is not None:
        try:
            return ZoneInfo(name)
        except (ZoneInfoNotFoundError, ValueError, OSError):
            pass
    return dt.timezone(dt.timedelta(hours=_FALLBACK_HOURS.get(name, 0)))


def instant(day: dt.date, clock: tuple[int, int], zone_name: str) -> int:
    """Seconds since 1970 of a wall-clock time in the given zone."""
    hour, minute = clock
    wall = dt.datetime(day.year, day.month, day.day, hour, minute, tzinfo=zone(zone_name))
    return int(wall.timestamp())


def local(ts: float) -> dt.datetime:
    """The server's local wall-clock time (naive), as the C library's localtime gives it."""
    return dt.datetime.fromtimestamp(ts)


def local_instant(wall: dt.datetime) -> int:
    """Seconds since 1970 of a naive local wall-clock time."""
    return int(wall.timestamp())


class ServerClock:
    """The server's "now": the system clock shifted by an offset in seconds, which a control
    request may change while the server runs (a data server whose clock is off)."""

    def __init__(self, offset: float = 0.0) -> None:
        self.offset = offset

    def now(self) -> float:
        return time.time() + self.offset
