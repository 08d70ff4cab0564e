"""Misbehaviours the client must survive, switched on for every request from the command line
or for one request by a path prefix: /_fault/<name>[=<value>]/sv_ticklark/websys/...
(several prefixes may follow each other; values are URL-escaped)."""
from __future__ import annotations

import dataclasses
from dataclasses import dataclass
from typing import Iterator
from urllib.parse import quote, unquote

PREFIX = "/_fault/"
MAX_SECONDS = 3600.0
MAX_HUGE_BODY = 1 << 40


class FaultError(ValueError):
    pass


@dataclass(frozen=True)
class Faults:
    reject_absolute: bool = False  # 400 for an absolute-form target
    status: str | None = None  # replaces the status line
    stall: float | None = None  # seconds of silence after the request, then close
    nul_body: bool = False  # a NUL byte after a line end near the middle of the body
    reset_body: bool = False  # half the body, then a connection reset
    huge_body: int | None = None  # a 200 body of this many bytes, streamed
    trickle: float | None = None  # one byte at a time over this many seconds
    stall_after_head: float | None = None  # the head, then this many seconds of silence, close

    def names(self) -> list[str]:
        """The active faults as name or name=value, for the log."""
        active = []
        for field in dataclasses.fields(self):
            value = getattr(self, field.name)
            if value is True:
                active.append(field.name.replace("_", "-"))
            elif value not in (None, False):
                active.append(f"{field.name.replace('_', '-')}={quote(str(value), safe='/.:')}")
        return active


def _seconds(name: str, value: str | None) -> float:
    try:
        seconds = float(value or "")
    except ValueError:
        raise FaultError(f"{name} needs a number of seconds") from None
    if not 0 <= seconds <= MAX_SECONDS:
        raise FaultError(f"{name} must be between 0 and {MAX_SECONDS:g} seconds")
    return seconds


def _flag(name: str, value: str | None) -> bool:
    if value is not None:
        raise FaultError(f"{name} takes no value")
    return True


def _status(name: str, value: str | None) -> str:
    if not value or "\r" in value or "\n" in value:
        raise FaultError(f"{name} needs a status line without line breaks")
    return value


def _size(name: str, value: str | None) -> int:
    try:
        size = int(value or "")
    except ValueError:
        raise FaultError(f"{name} needs a number of bytes") from None
    if not 0 <= size <= MAX_HUGE_BODY:
        raise FaultError(f"{name} must be between 0 and {MAX_HUGE_BODY} bytes")
    return size


_PARSERS = {
    "reject-absolute": _flag, "status": _status, "stall": _seconds, "nul-body": _flag,
    "reset-body": _flag, "huge-body": _size, "trickle": _seconds, "stall-after-head": _seconds,
}
FAULT_NAMES = tuple(_PARSERS)


def with_fault(faults: Faults, name: str, value: str | None) -> Faults:
    parser = _PARSERS.get(name)
    if parser is None:
        raise FaultError(f"unknown fault {name!r}; known: {', '.join(FAULT_NAMES)}")
    return dataclasses.replace(faults, **{name.replace("-", "_"): parser(name, value)})


def parse_fault(text: str) -> tuple[str, str | None]:
    """"name" or "name=value" (value URL-escaped) into its parts."""
    name, sep, value = text.partition("=")
    return name, unquote(value) if sep else None


def strip_prefixes(path: str, faults: Faults) -> tuple[str, Faults]:
    """Removes the /_fault/... segments at the start of the path, adding their faults."""
    while path.startswith(PREFIX):
        fault, sep, rest = path[len(PREFIX):].partition("/")
        faults = with_fault(faults, *parse_fault(fault))
        path = "/" + rest if sep else "/"
    return path, faults


def insert_nul(body: bytes) -> bytes:
    """The body with a NUL byte after the last line end in its first half (so the text before
    it is whole lines), or in the exact middle when the first half holds no line end."""
    middle = len(body) // 2
    cut = body.rfind(b"\n", 0, middle) + 1 or middle
    return body[:cut] + b"\0" + body[cut:]


PADDING_LINE = 64  # bytes per padding line


def padding_chunks(size: int, chunk_lines: int = 1024) -> Iterator[bytes]:
    """`size` bytes of numbered 64-byte ASCII lines, in chunks of at most 64 KiB."""
    line_no = 0
    left = size
    while left > 0:
        lines = []
        for _ in range(chunk_lines):
            line_no += 1
            lines.append(f"{line_no:010d} ticklark sample server padding line".ljust(
                PADDING_LINE - 1, ".") + "\n")
        chunk = "".join(lines).encode("ascii")[:left]
        left -= len(chunk)
        yield chunk
