"""Every resource below "sv_ticklark/websys/", generated at start around today's local date,
or read from a data folder that overrides single files."""
from __future__ import annotations

import datetime as dt
import threading
from dataclasses import dataclass
from pathlib import Path, PurePosixPath
from typing import Callable

import indicators
import news
import programs
import signals

SHIFT_JIS = "text/plain; charset=Shift_JIS"
EUC_JP = "text/plain; charset=EUC-JP"


@dataclass(frozen=True)
class Resource:
    body: bytes
    content_type: str


def content_type(resource: str) -> str:
    if resource in ("zrnnews.dat", "zrninfo.dat"):
        return EUC_JP
    if resource.endswith(".pdf"):
        return "application/pdf"
    if resource.endswith((".exe", ".dll")):
        return "application/octet-stream"
    if resource.endswith(".wav"):
        return "audio/wav"
    return SHIFT_JIS


class ChangeCounter:
    """"zrnhnd_update.dat": a number that changes whenever messages, signals or senders do.
    It starts from the start time, so a restarted server also reads as a change."""

    def __init__(self, start: float) -> None:
        self._value = int(start) % 1_000_000_000
        self._lock = threading.Lock()

    def bump(self) -> int:
        with self._lock:
            self._value += 1
            return self._value

    @property
    def value(self) -> int:
        with self._lock:
            return self._value


def safe_relative(resource: str) -> PurePosixPath | None:
    """The resource as a path that stays inside the data folder, or None."""
    path = PurePosixPath(resource)
    if not resource or path.is_absolute() or any(p in ("..", ".", "") for p in path.parts):
        return None
    if "\\" in resource or ":" in resource:
        return None
    return path


class SampleContent:
    def __init__(self, start: float, version: int = programs.DEFAULT_VERSION,
                 data_dir: Path | None = None, indicator_header: bool = False) -> None:
        today = dt.datetime.fromtimestamp(start).date()
        self.data_dir = data_dir
        self.counter = ChangeCounter(start)
        self.signal_book = signals.SignalBook(today, start)
        self.indicators = indicators.IndicatorFeed(today, start, indicator_header)
        news_items = news.news_items(today, start)
        notices = news.notice_items(today)
        files = programs.program_files(today)
        fixed: dict[str, bytes] = {
            "zrnnews.dat": news.render(news.news_header(start, len(news_items)), news_items),
            "zrninfo.dat": news.render(news.notice_header(start, len(notices)), notices),
            "zrnhnd_message.dat": signals.render_messages(start),
            "zrnhnd_trader.dat": signals.render_senders(),
            "acs/aa.php": b"OK",
            "prims/version.dat": str(version).encode("ascii"),
            "prims/cfiles.dat": programs.file_list(files),
        }
        fixed.update({"prims/" + f.name: f.body for f in files if f.body is not None})
        self._fixed = fixed
        self._dynamic: dict[str, Callable[[float], bytes]] = {
            # Rendered per request: a release shows its actual value once its time has passed.
            "iadat2.dat": self.indicators.render,
            "zrnhnd_data.dat": lambda now: self.signal_book.render(),
            "zrnhnd_update.dat": lambda now: str(self.counter.value).encode("ascii"),
        }

    @property
    def names(self) -> list[str]:
        return sorted([*self._fixed, *self._dynamic])

    def _from_data_dir(self, resource: str) -> bytes | None:
        if self.data_dir is None:
            return None
        relative = safe_relative(resource)
        if relative is None:
            return None
        path = self.data_dir.joinpath(*relative.parts)
        return path.read_bytes() if path.is_file() else None

    def get(self, resource: str, now: float) -> Resource | None:
        """The resource (path below sv_ticklark/websys/), or None when there is none."""
        body = self._from_data_dir(resource)
        if body is None and resource in self._fixed:
            body = self._fixed[resource]
        if body is None and resource in self._dynamic:
            body = self._dynamic[resource](now)
        return None if body is None else Resource(body, content_type(resource))

    def live_tick(self, now: float) -> tuple[int, signals.Signal]:
        """One step of live mode: a new signal, then a new change number."""
        signal = self.signal_book.add_live(now)
        return self.counter.bump(), signal
