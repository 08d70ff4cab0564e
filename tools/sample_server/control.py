"""Requests that change the running server: GET /_control/<name>[?<query>], the query written
like fault prefixes (name or name=value, URL-escaped), items joined by "&". They pass by every
fault, so that a stalled server still takes the request that ends the stall.

    /_control/faults?stall=5&nul-body   the faults for every request from now on (none: no query)
    /_control/clock?offset=-90          the server's clock shifted by -90 s (none: no query)
    /_control/alert?minutes=10          the alert release 10 minutes later (negative: earlier)
    /_control/alert?actual=%2B0.3%25    its actual value, shown at once (empty: taken back)
"""
from __future__ import annotations

import math
from dataclasses import dataclass

from faults import Faults, parse_fault, with_fault

PREFIX = "/_control/"
MAX_CLOCK_OFFSET = 10 * 366 * 86400.0  # seconds either way
MAX_ALERT_MINUTES = 60 * 24 * 30  # a month either way
MAX_ACTUAL_CHARS = 20


class ControlError(ValueError):
    pass


@dataclass(frozen=True)
class AlertChange:
    minutes: int = 0
    actual: str | None = None  # None: the actual value stays


def query_items(query: str) -> dict[str, str | None]:
    items: dict[str, str | None] = {}
    for part in query.split("&"):
        if part:
            name, value = parse_fault(part)
            if name in items:
                raise ControlError(f"{name} given twice")
            items[name] = value
    return items


def _only(items: dict[str, str | None], allowed: tuple[str, ...]) -> None:
    unknown = sorted(set(items) - set(allowed))
    if unknown:
        raise ControlError(f"unknown {', '.join(unknown)}; known: {', '.join(allowed)}")


def faults_from_query(query: str) -> Faults:
    """The faults the query names; FaultError for an unknown or malformed one."""
    faults = Faults()
    for name, value in query_items(query).items():
        faults = with_fault(faults, name, value)
    return faults


def parse_clock_offset(text: str | None) -> float:
    try:
        offset = float(text or "")
    except ValueError:
        raise ControlError("the clock offset needs a number of seconds") from None
    if not math.isfinite(offset) or abs(offset) > MAX_CLOCK_OFFSET:
        raise ControlError(f"the clock offset must lie within {MAX_CLOCK_OFFSET:g} seconds "
                           "either way")
    return offset


def clock_offset_from_query(query: str) -> float:
    items = query_items(query)
    _only(items, ("offset",))
    return parse_clock_offset(items.get("offset", "0"))


def alert_change_from_query(query: str) -> AlertChange:
    items = query_items(query)
    _only(items, ("minutes", "actual"))
    minutes = 0
    if "minutes" in items:
        try:
            minutes = int(items["minutes"] or "")
        except ValueError:
            raise ControlError("minutes needs a whole number") from None
        if abs(minutes) > MAX_ALERT_MINUTES:
            raise ControlError(f"minutes must lie within {MAX_ALERT_MINUTES} either way")
    actual = items.get("actual")
    if "actual" in items:
        actual = actual or ""
        if len(actual) > MAX_ACTUAL_CHARS or "#" in actual or not actual.isprintable():
            raise ControlError(f"actual needs at most {MAX_ACTUAL_CHARS} printable characters "
                               "without '#'")
        try:
            actual.encode("cp932")  # the feed's encoding
        except UnicodeEncodeError:
            raise ControlError("actual must be expressible in Shift-JIS") from None
    return AlertChange(minutes, actual)
