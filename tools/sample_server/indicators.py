"""The indicator feed "iadat2.dat": releases from two weeks back to three weeks ahead, and before
them the past of the series of three stars or more, from the first of the month ten months back,
as a data server keeps it for the charts of past results.

One line per release, nine fields joined by "##", CR LF at the end, Shift-JIS:
date (YYYY/MM/DD), local time (HH:MM), country index, title ("&" written "&amp;"), red-name
flag, actual, forecast, previous, stars. Actual values appear once the release time has passed.
The alert release, a few minutes after start, can be moved and given its actual value while the
server runs.
"""
from __future__ import annotations

import dataclasses
import datetime as dt
import math
import random
import threading
from dataclasses import dataclass

from calendar_rules import Period, add_months
from indicator_catalog import SPEAKERS, US, Figures, Series, Speaker, all_series
from timeutil import instant, local

DAYS_BEFORE = 14
DAYS_AFTER = 21
WEEKDAY_TARGET = (30, 35)  # releases per weekday; talks fill the quieter days
ALERT_LEAD_SECONDS = 180
# With the three weeks ahead, the history spans twelve months at most, in which no period label
# ("(11月)", "(7-9月期)") comes twice: title and country stay unique.
HISTORY_MONTHS = 10
HISTORY_IMPORTANCE = 3


@dataclass(frozen=True)
class Release:
    ts: int
    country: int
    title: str  # plain text; escaped when written
    importance: int
    highlight: bool
    actual: str = ""
    forecast: str = ""
    previous: str = ""
    announced: bool = False  # the actual value shows before the release time too

    def line(self, now: float) -> str:
        wall = local(self.ts)
        fields = (
            wall.strftime("%Y/%m/%d"), wall.strftime("%H:%M"), str(self.country),
            self.title.replace("&", "&amp;"), "1" if self.highlight else "0",
            self.actual if self.ts <= now or self.announced else "", self.forecast,
            self.previous, str(self.importance),
        )
        return "##".join(fields) + "\r\n"


def format_figure(value: float, figures: Figures) -> str:
    text = f"{value:.{figures.decimals}f}"
    if float(text) == 0:
        text = text.lstrip("-")
    return text + figures.unit


def series_value(series: Series, index: int) -> float:
    # Seeded by series and period, so a period's actual is the next period's previous value.
    figures = series.figures
    assert figures is not None
    rng = random.Random(f"{series.country.index}|{series.name}|{index}")
    return figures.base + figures.spread * (2 * rng.random() - 1)


def figure_texts(series: Series, period: Period) -> tuple[str, str, str]:
    """(actual, forecast, previous) of one release."""
    figures = series.figures
    if figures is None:
        return "", "", ""
    if figures.fixed is not None:
        return figures.fixed, figures.fixed, figures.fixed
    actual = series_value(series, period.index)
    previous = series_value(series, period.previous_index)
    forecast = ""
    if figures.forecast:
        rng = random.Random(f"{series.country.index}|{series.name}|{period.index}|forecast")
        forecast = format_figure(actual + figures.spread * 0.35 * (2 * rng.random() - 1),
                                 figures)
    return format_figure(actual, figures), forecast, format_figure(previous, figures)


def scheduled_releases(first: dt.date, last: dt.date, min_importance: int = 1) -> list[Release]:
    """Every release of the catalog series of at least `min_importance` stars whose local date
    lies in [first, last]."""
    releases = []
    margin = dt.timedelta(days=2)  # a release may change date between its zone and ours
    for series in all_series():
        if series.importance < min_importance:
            continue
        for home_day, period in series.rule.releases(first - margin, last + margin):
            ts = instant(home_day, series.release_clock, series.release_zone)
            if not first <= local(ts).date() <= last:
                continue
            actual, forecast, previous = figure_texts(series, period)
            releases.append(Release(ts, series.country.index,
                                    series.country.prefix + series.name + period.label,
                                    series.importance, series.highlight, actual, forecast,
                                    previous))
    return releases


def talk_instant(speaker: Speaker, day: dt.date, rng: random.Random) -> int | None:
    """A working-hours time in the speaker's zone that falls on `day` in ours, if any."""
    clock = (rng.randint(9, 18), rng.choice((0, 15, 30, 45)))
    home_day = day
    for _ in range(2):
        ts = instant(home_day, clock, speaker.country.zone)
        landed = local(ts).date()
        if landed == day:
            return ts
        home_day += day - landed
    return None


def talks(day: dt.date, count: int, rng: random.Random) -> list[Release]:
    """Up to `count` talks on one local day, each speaker at most once; the date in the title
    keeps two talks of one speaker in the window apart."""
    found = []
    for speaker in rng.sample(SPEAKERS, len(SPEAKERS)):
        if len(found) == count:
            break
        ts = talk_instant(speaker, day, rng)
        if ts is not None:
            title = f"{speaker.country.prefix}{speaker.role}({day.month}/{day.day})"
            found.append(Release(ts, speaker.country.index, title, speaker.importance, False))
    return found


def fill_weekdays(releases: list[Release], first: dt.date, last: dt.date) -> list[Release]:
    per_day: dict[dt.date, int] = {}
    for release in releases:
        day = local(release.ts).date()
        per_day[day] = per_day.get(day, 0) + 1
    extra = []
    day = first
    while day <= last:
        if day.weekday() < 5:
            rng = random.Random(f"talks|{day.isoformat()}")
            missing = rng.randint(*WEEKDAY_TARGET) - per_day.get(day, 0)
            if missing > 0:
                extra += talks(day, missing, rng)
        day += dt.timedelta(days=1)
    return releases + extra


def alert_release(start: float) -> Release:
    """A five-star release a little over three minutes after start, on a whole minute, so the
    gadget's alert sequence can be heard soon after both are started. Its title carries the
    time: a restarted server gives a new release rather than moving one already alerted."""
    ts = int(math.ceil((start + ALERT_LEAD_SECONDS) / 60.0)) * 60
    wall = local(ts)
    title = f"{US.prefix}FRB議長緊急会見({wall.month}/{wall.day} {wall.hour}:{wall.minute:02d})"
    return Release(ts, US.index, title, 5, True)


def identity(release: Release) -> tuple[str, int]:
    """What the gadget tells indicators apart by: title and country."""
    return release.title, release.country


def feed_order(release: Release) -> tuple[int, int, str]:
    return release.ts, release.country, release.title


def unique_by_identity(releases: list[Release]) -> list[Release]:
    """The gadget treats equal title and country as the same indicator: keep the first."""
    seen: set[tuple[str, int]] = set()
    kept = []
    for release in releases:
        key = identity(release)
        if key not in seen:
            seen.add(key)
            kept.append(release)
    return kept


def history_start(today: dt.date) -> dt.date:
    year, month = add_months(today.year, today.month, -HISTORY_MONTHS)
    return dt.date(year, month, 1)


def build_calendar(today: dt.date, start: float) -> list[Release]:
    first = today - dt.timedelta(days=DAYS_BEFORE)
    last = today + dt.timedelta(days=DAYS_AFTER)
    releases = fill_weekdays(scheduled_releases(first, last), first, last)
    releases += scheduled_releases(history_start(today), first - dt.timedelta(days=1),
                                   HISTORY_IMPORTANCE)
    releases.append(alert_release(start))
    releases = unique_by_identity(releases)
    return sorted(releases, key=feed_order)


def render(releases: list[Release], now: float, header: bool = False) -> bytes:
    lines = [release.line(now) for release in releases]
    prefix = ""
    if header:
        stamp = local(now).strftime("%Y/%m/%d %H:%M")
        prefix = f"ティックラーク指標データ\r\n更新日時: {stamp}\r\n件数: {len(lines)}\r\n\r\n"
    return (prefix + "".join(lines)).encode("cp932")


class IndicatorFeed:
    """The feed's releases, of which the alert release changes on request: moved by whole
    minutes under the same title and country (a client sees the same indicator at a new time),
    and given an actual value that shows at once (its result arrives)."""

    def __init__(self, today: dt.date, start: float, header: bool = False) -> None:
        self._releases = build_calendar(today, start)
        self._alert_identity = identity(alert_release(start))
        self._header = header
        self._lock = threading.Lock()  # one change at a time; readers take the list whole

    def render(self, now: float) -> bytes:
        return render(self._releases, now, self._header)

    def alert(self) -> Release:
        return next(r for r in self._releases if identity(r) == self._alert_identity)

    def change_alert(self, minutes: int = 0, actual: str | None = None) -> Release:
        """Moves the alert release by `minutes` and, unless None, sets its actual value (an
        empty one takes the value back). Returns the release as it is now."""
        with self._lock:
            old = self.alert()
            new = dataclasses.replace(old, ts=old.ts + minutes * 60)
            if actual is not None:
                new = dataclasses.replace(new, actual=actual, announced=bool(actual))
            self._releases = sorted((new if r is old else r for r in self._releases),
                                    key=feed_order)
            return new
