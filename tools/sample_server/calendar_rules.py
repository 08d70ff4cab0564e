"""Release-date rules and period labels for the sample indicator calendar.

A rule turns a range of home-country dates into release dates, each with the period it reports
("(11月)", "(7-9月期)", "(12/13終了週)"). The period is part of the title, because the gadget
identifies an indicator by title and country only: two releases of the same series inside the
served window must never share a title.
"""
from __future__ import annotations

import calendar
import datetime as dt
from dataclasses import dataclass
from typing import Callable, Iterator

MON, TUE, WED, THU, FRI, SAT, SUN = range(7)


@dataclass(frozen=True)
class Period:
    label: str  # appended to the series name
    index: int  # position in the series, drives the generated figures
    previous_index: int


LabelFn = Callable[[int, int], Period]  # (release year, release month) -> period


def add_months(year: int, month: int, delta: int) -> tuple[int, int]:
    total = year * 12 + (month - 1) + delta
    return total // 12, total % 12 + 1


def month_label(lag: int = 1, suffix: str = "") -> LabelFn:
    """The month `lag` months before the release month: "(11月)" or "(11月開催分)"."""

    def label(year: int, month: int) -> Period:
        py, pm = add_months(year, month, -lag)
        index = py * 12 + pm
        return Period(f"({pm}月{suffix})", index, index - 1)

    return label


def last_quarter(year: int, month: int) -> tuple[int, int]:
    """(year, quarter 1-4) of the last quarter completed before the release month."""
    qy, qm = add_months(year, month, -((month - 1) % 3) - 1)
    return qy, (qm - 1) // 3 + 1


def quarter_label(suffix: str = "") -> LabelFn:
    def label(year: int, month: int) -> Period:
        qy, q = last_quarter(year, month)
        first = (q - 1) * 3 + 1
        index = qy * 4 + q
        return Period(f"({first}-{first + 2}月期{suffix})", index, index - 1)

    return label


def us_gdp_label(year: int, month: int) -> Period:
    """US GDP comes out three times per quarter: advance, second and third estimate."""
    kind = ("速報値", "改定値", "確定値")[(month - 1) % 3]
    return quarter_label("・" + kind)(year, month)


def survey_label(year: int, month: int) -> Period:
    """A quarterly survey named after the month it was taken in: "(12月調査)"."""
    index = year * 12 + month
    return Period(f"({month}月調査)", index, index - 3)


def nth_weekday(year: int, month: int, n: int, weekday: int) -> dt.date:
    """The n-th (1-4) or, for n = -1, the last given weekday of the month."""
    if n == -1:
        last = dt.date(year, month, calendar.monthrange(year, month)[1])
        return last - dt.timedelta(days=(last.weekday() - weekday) % 7)
    first = dt.date(year, month, 1)
    return first + dt.timedelta(days=(weekday - first.weekday()) % 7 + 7 * (n - 1))


def months_between(first: dt.date, last: dt.date) -> Iterator[tuple[int, int]]:
    year, month = first.year, first.month
    while (year, month) <= (last.year, last.month):
        yield year, month
        year, month = add_months(year, month, 1)


@dataclass(frozen=True)
class Monthly:
    """Once a month, on a day of the month or on the n-th weekday; optionally only some months."""

    day: int | None = None
    nth: tuple[int, int] | None = None  # (n, weekday)
    label: LabelFn = month_label()
    months: tuple[int, ...] | None = None
    weekend_ok: bool = False  # some statistics offices publish on Saturdays and Sundays

    def release_date(self, year: int, month: int) -> dt.date:
        if self.nth is not None:
            return nth_weekday(year, month, *self.nth)
        assert self.day is not None
        day = dt.date(year, month, min(self.day, calendar.monthrange(year, month)[1]))
        if not self.weekend_ok and day.weekday() == SAT:
            day -= dt.timedelta(days=1)
        elif not self.weekend_ok and day.weekday() == SUN:
            day += dt.timedelta(days=1)
        return day

    def releases(self, first: dt.date, last: dt.date) -> Iterator[tuple[dt.date, Period]]:
        for year, month in months_between(first, last):
            if self.months is not None and month not in self.months:
                continue
            day = self.release_date(year, month)
            if first <= day <= last:
                yield day, self.label(year, month)


@dataclass(frozen=True)
class Weekly:
    """Every week on one weekday, reporting the week that ended on the Saturday before."""

    weekday: int

    def releases(self, first: dt.date, last: dt.date) -> Iterator[tuple[dt.date, Period]]:
        day = first + dt.timedelta(days=(self.weekday - first.weekday()) % 7)
        while day <= last:
            week_end = day - dt.timedelta(days=(day.weekday() - SAT) % 7 or 7)
            index = week_end.toordinal()
            yield day, Period(f"({week_end.month}/{week_end.day}終了週)", index, index - 7)
            day += dt.timedelta(days=7)


Rule = Monthly | Weekly


def on_day(day: int, lag: int = 1, **kw) -> Monthly:
    return Monthly(day=day, label=month_label(lag), **kw)


def on_nth(n: int, weekday: int, lag: int = 1, **kw) -> Monthly:
    return Monthly(nth=(n, weekday), label=month_label(lag), **kw)


def meeting(n: int, weekday: int, months: tuple[int, ...] | None = None) -> Monthly:
    """A policy meeting, labelled with its own month."""
    return Monthly(nth=(n, weekday), label=month_label(0), months=months)


def minutes_of(n: int, weekday: int, lag: int = 1) -> Monthly:
    return Monthly(nth=(n, weekday), label=month_label(lag, "開催分"))


def quarterly(day: int | None = None, nth: tuple[int, int] | None = None, *,
              months: tuple[int, ...], suffix: str = "") -> Monthly:
    return Monthly(day=day, nth=nth, label=quarter_label(suffix), months=months)


Q1_AFTER = (1, 4, 7, 10)  # first month after a quarter
Q2_AFTER = (2, 5, 8, 11)
Q3_AFTER = (3, 6, 9, 12)
