#!/usr/bin/env python3
"""Sample data server for Ticklark: serves the gadget's and the updater's resources below
/sv_ticklark/websys/ over plain HTTP, with switchable faults for the client's tests.

    server.py [--port 8787] [--host 127.0.0.1] [--data DIR] [--version N] [--live]
              [--port-file FILE] [--clock-offset S] [fault switches]

Prints "listening on HOST:PORT" once it accepts connections. Stops on SIGTERM or SIGINT.
Requests below /_control/ change the faults, the clock and the alert release while it runs.
"""
from __future__ import annotations

import argparse
import itertools
import os
import signal
import socket
import socketserver
import struct
import sys
import threading
import time
from dataclasses import dataclass, field
from pathlib import Path
from typing import Callable, Iterable, Iterator

import control
from content import SampleContent
from faults import FAULT_NAMES, FaultError, Faults, insert_nul, padding_chunks, \
    strip_prefixes, with_fault
from programs import DEFAULT_VERSION
from timeutil import ServerClock
from wire import BadRequest, Request, http_date, parse_request, read_head, resource_of, \
    response_head, status_line

ROOT = "/sv_ticklark/websys/"
DEFAULT_PORT = 8787  # the gadget's built-in base URL points here
REQUEST_TIMEOUT = 10.0
# One step of live mode on request, for tests that need the change counter to move now.
LIVE_TICK_PATH = "/_live/tick"
RESET_GRACE = 0.1  # lets the half body leave before the reset discards the send queue
TRICKLE_MIN_PAUSE = 0.001  # seconds between two trickled bytes at the least


@dataclass
class Outcome:
    """What one connection saw, for its log line."""

    method: str = "-"
    target: str = "-"
    status: str = "-"
    sent: int = 0
    faults: list[str] = field(default_factory=list)
    note: str = ""


class Connection:
    """The client socket, counting what was sent."""

    def __init__(self, sock: socket.socket, outcome: Outcome, stopping: threading.Event):
        self.sock = sock
        self.outcome = outcome
        self.stopping = stopping
        self.reset_at_end = False

    def send(self, data: bytes) -> None:
        self.sock.sendall(data)
        self.outcome.sent += len(data)

    def reset(self) -> None:
        """Closes with a TCP reset instead of an orderly close."""
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.sock.close()


def take_bytes(chunks: Iterable[bytes], count: int) -> Iterator[bytes]:
    """The first `count` bytes of a chunk stream."""
    for chunk in chunks:
        if count <= 0:
            return
        yield chunk[:count]
        count -= len(chunk)


def single_bytes(chunks: Iterable[bytes]) -> Iterator[bytes]:
    """A chunk stream cut into one-byte pieces."""
    for chunk in chunks:
        for i in range(len(chunk)):
            yield chunk[i:i + 1]


def deliver(conn: Connection, head: bytes, body: Iterable[bytes], length: int,
            faults: Faults) -> None:
    if faults.reset_body:
        conn.send(head)
        for chunk in take_bytes(body, length // 2):
            conn.send(chunk)
        conn.reset_at_end = True
        conn.outcome.note = "reset after half the body"
    elif faults.trickle is not None:
        trickle(conn, itertools.chain([head], body), len(head) + length, faults.trickle)
    elif faults.stall_after_head is not None:
        conn.send(head)
        conn.outcome.note = f"stalled {faults.stall_after_head:g} s after the head"
        conn.stopping.wait(faults.stall_after_head)
    else:
        conn.send(head)
        for chunk in body:
            conn.send(chunk)


def trickle(conn: Connection, data: Iterable[bytes], total: int, seconds: float) -> None:
    """One byte at a time, spread evenly over `seconds` (at least TRICKLE_MIN_PAUSE apart);
    the connection stays open that long even when everything was sent, and closes then even
    when it was not."""
    pause = max(TRICKLE_MIN_PAUSE, seconds / (total + 1))
    began = time.monotonic()
    deadline = began + seconds
    for index, byte in enumerate(single_bytes(data)):
        due = began + index * pause
        if due >= deadline or conn.stopping.wait(max(0.0, due - time.monotonic())):
            conn.outcome.note = "trickle ended before the whole response was sent"
            break
        conn.send(byte)
    conn.stopping.wait(max(0.0, deadline - time.monotonic()))


class RequestHandler(socketserver.BaseRequestHandler):
    server: "SampleServer"

    def handle(self) -> None:
        outcome = Outcome()
        conn = Connection(self.request, outcome, self.server.stopping)
        self.request.settimeout(REQUEST_TIMEOUT)
        try:
            self.serve(conn)
        except socket.timeout:
            outcome.note = outcome.note or "timed out"
        except OSError as error:
            outcome.note = f"connection error: {error}"
        finally:
            # Logged before the client sees the end, so a test reading the log finds the line.
            self.server.log_request(self.client_address, outcome)
        if conn.reset_at_end:
            self.server.stopping.wait(RESET_GRACE)
            conn.reset()

    def send_plain(self, conn: Connection, code: int, text: str) -> None:
        body = (text + "\r\n").encode("utf-8")
        status = status_line(code)
        conn.outcome.status = str(code)
        conn.send(response_head(status, "text/plain; charset=UTF-8", len(body),
                                self.server.clock.now()) + body)

    def serve(self, conn: Connection) -> None:
        outcome = conn.outcome
        try:
            request = parse_request(read_head(self.request))
        except BadRequest as error:
            outcome.note = str(error)
            self.send_plain(conn, 400, "Bad Request")
            return
        outcome.method, outcome.target = request.method, request.target
        if request.path.startswith(control.PREFIX):
            self.serve_control(conn, request)
            return
        try:
            path, faults = strip_prefixes(request.path, self.server.faults)
        except FaultError as error:
            self.send_plain(conn, 400, f"Bad Request: {error}")
            return
        outcome.faults = faults.names()

        if faults.stall is not None:
            outcome.note = f"stalled {faults.stall:g} s"
            self.server.stopping.wait(faults.stall)
            return
        if faults.reject_absolute and request.absolute:
            self.send_plain(conn, 400, "Bad Request: absolute-form target rejected")
            return
        if request.method not in ("GET", "HEAD"):
            self.send_plain(conn, 405, "Method Not Allowed")
            return
        if path == LIVE_TICK_PATH:
            number, _ = self.server.content.live_tick(self.server.clock.now())
            self.send_plain(conn, 200, str(number))
            return
        resource = resource_of(path, ROOT)
        now = self.server.clock.now()
        found = None if resource is None else self.server.content.get(resource, now)
        if found is None:
            self.send_plain(conn, 404, f"Not Found: {path}")
            return
        self.send_resource(conn, request.method, found.body, found.content_type, faults)

    def serve_control(self, conn: Connection, request: Request) -> None:
        if request.method != "GET":
            self.send_plain(conn, 405, "Method Not Allowed")
            return
        name = request.path[len(control.PREFIX):]
        action = self.server.controls.get(name)
        if action is None:
            known = ", ".join(control.PREFIX + n for n in self.server.controls)
            self.send_plain(conn, 404, f"Not Found: {request.path}; controls: {known}")
            return
        try:
            answer = action(request.query)
        except (control.ControlError, FaultError) as error:
            conn.outcome.note = str(error)
            self.send_plain(conn, 400, f"Bad Request: {error}")
            return
        conn.outcome.note = answer
        self.send_plain(conn, 200, answer)

    def send_resource(self, conn: Connection, method: str, body: bytes, content_type: str,
                      faults: Faults) -> None:
        status = faults.status or status_line(200)
        conn.outcome.status = status.split()[1] if len(status.split()) > 1 else repr(status)
        chunks: Iterable[bytes]
        if faults.huge_body is not None:
            length, chunks = faults.huge_body, padding_chunks(faults.huge_body)
            content_type = "text/plain; charset=US-ASCII"
        else:
            if faults.nul_body:
                body = insert_nul(body)
            length, chunks = len(body), [body]
        if method == "HEAD":
            chunks, faults = [], Faults(trickle=faults.trickle)
        head = response_head(status, content_type, length, self.server.clock.now())
        deliver(conn, head, chunks, length, faults)


class SampleServer(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True  # stalled and trickling connections must not delay the exit
    request_queue_size = 64  # the gadget starts several downloads at once, tests even more

    def __init__(self, address: tuple[str, int], content: SampleContent, faults: Faults,
                 clock: ServerClock):
        super().__init__(address, RequestHandler)
        self.content = content
        self.faults = faults  # for every request; replaced whole, so a request sees one set
        self.clock = clock
        self.stopping = threading.Event()
        self._log_lock = threading.Lock()
        # What a control request does with its query, and the text it answers.
        self.controls: dict[str, Callable[[str], str]] = {
            "faults": self.set_faults, "clock": self.set_clock, "alert": self.change_alert,
        }

    def set_faults(self, query: str) -> str:
        self.faults = control.faults_from_query(query)
        return "faults " + (" ".join(self.faults.names()) or "none")

    def set_clock(self, query: str) -> str:
        self.clock.offset = control.clock_offset_from_query(query)
        return f"clock offset {self.clock.offset:g} s: {http_date(self.clock.now())}"

    def change_alert(self, query: str) -> str:
        change = control.alert_change_from_query(query)
        release = self.content.indicators.change_alert(change.minutes, change.actual)
        return "alert " + release.line(self.clock.now()).rstrip("\r\n")

    def log(self, text: str) -> None:
        with self._log_lock:
            sys.stderr.write(f"{time.strftime('%Y-%m-%d %H:%M:%S')} {text}\n")
            sys.stderr.flush()

    def log_request(self, client: tuple[str, int], outcome: Outcome) -> None:
        parts = [f"{client[0]}:{client[1]}", outcome.method, outcome.target, outcome.status,
                 str(outcome.sent)]
        if outcome.faults:
            parts.append("faults=" + ",".join(outcome.faults))
        if outcome.note:
            parts.append(f"({outcome.note})")
        self.log(" ".join(parts))


def run_live(server: SampleServer, interval: float) -> None:
    while not server.stopping.wait(interval):
        number, signal_ = server.content.live_tick(server.clock.now())
        server.log(f"live: change number {number}, signal #{signal_.number} "
                   f"{signal_.action} {signal_.trade.side} {signal_.trade.symbol}")


def write_port_file(path: Path, port: int) -> None:
    """Written whole or not at all: a waiting script never reads a half-written number."""
    temporary = path.with_name(f".{path.name}.{os.getpid()}.tmp")
    temporary.write_text(f"{port}\n", encoding="ascii")
    os.replace(temporary, path)


def parse_args(argv: list[str] | None = None) -> argparse.Namespace:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=DEFAULT_PORT,
                        help=f"TCP port, 0 for a free one (default {DEFAULT_PORT})")
    parser.add_argument("--host", default="127.0.0.1", help="address to bind (default loopback)")
    parser.add_argument("--port-file", type=Path, help="write the port number here once listening")
    parser.add_argument("--data", type=Path, metavar="DIR",
                        help="serve files from DIR (same relative paths) before generated ones")
    parser.add_argument("--version", type=int, default=DEFAULT_VERSION,
                        help=f"number served as prims/version.dat (default {DEFAULT_VERSION})")
    parser.add_argument("--live", action="store_true",
                        help="add a signal and bump the change counter periodically")
    parser.add_argument("--live-interval", type=float, default=30.0, metavar="SECONDS",
                        help="period of --live (default 30)")
    parser.add_argument("--indicator-header", action="store_true",
                        help="start iadat2.dat with a header block ending in an empty line")
    parser.add_argument("--clock-offset", default="0", metavar="SECONDS",
                        help="the server's clock (Date header, content) shifted by SECONDS")
    group = parser.add_argument_group("faults (for every request; per request use the path "
                                      "prefix /_fault/NAME[=VALUE]/sv_ticklark/...)")
    group.add_argument("--reject-absolute", action="store_true",
                       help="answer 400 to absolute-form targets")
    group.add_argument("--status", metavar="TEXT", help="replace the status line by TEXT")
    group.add_argument("--stall", metavar="SECONDS", help="read the request, stay silent, close")
    group.add_argument("--nul-body", action="store_true", help="put a NUL byte inside the body")
    group.add_argument("--reset-body", action="store_true",
                       help="send half the body, then reset the connection")
    group.add_argument("--huge-body", metavar="BYTES", help="send a valid body of BYTES bytes")
    group.add_argument("--trickle", metavar="SECONDS",
                       help="send one byte at a time, spread over SECONDS")
    group.add_argument("--stall-after-head", metavar="SECONDS",
                       help="send the status line and headers, stay silent, close")
    args = parser.parse_args(argv)
    if args.data is not None and not args.data.is_dir():
        parser.error(f"--data {args.data}: not a folder")
    if args.live_interval <= 0:
        parser.error("--live-interval must be positive")
    try:
        args.clock_offset = control.parse_clock_offset(args.clock_offset)
    except control.ControlError as error:
        parser.error(str(error))
    try:
        args.faults = faults_from_args(args)
    except FaultError as error:
        parser.error(str(error))
    return args


def faults_from_args(args: argparse.Namespace) -> Faults:
    faults = Faults()
    for name in FAULT_NAMES:
        value = getattr(args, name.replace("-", "_"))
        if value is True:
            faults = with_fault(faults, name, None)
        elif value not in (None, False):
            faults = with_fault(faults, name, value)
    return faults


def main(argv: list[str] | None = None) -> int:
    args = parse_args(argv)
    clock = ServerClock(args.clock_offset)
    content = SampleContent(clock.now(), args.version, args.data, args.indicator_header)
    try:
        server = SampleServer((args.host, args.port), content, args.faults, clock)
    except OSError as error:
        print(f"cannot listen on {args.host}:{args.port}: {error}", file=sys.stderr)
        return 1
    host, port = server.server_address[:2]
    print(f"listening on {host}:{port}", flush=True)
    for signum in (signal.SIGTERM, signal.SIGINT):
        signal.signal(signum, lambda *_: server.stopping.set())
    threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.05},
                     daemon=True).start()
    if args.port_file is not None:
        write_port_file(args.port_file, port)
    if args.live:
        threading.Thread(target=run_live, args=(server, args.live_interval), daemon=True).start()
    server.stopping.wait()  # the signal handlers set it
    server.shutdown()
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
