"""The bytes of HTTP/1.x as this server speaks it: one GET per connection, plain bodies,
"Connection: close". Parsed by hand, because the fault modes need the raw socket."""
from __future__ import annotations

import email.utils
import re
import socket
from dataclasses import dataclass
from urllib.parse import unquote

MAX_HEAD = 65536
_VERSION = re.compile(r"HTTP/1\.[0-9]")

REASONS = {200: "OK", 400: "Bad Request", 404: "Not Found", 405: "Method Not Allowed"}


class BadRequest(Exception):
    pass


@dataclass(frozen=True)
class Request:
    method: str
    target: str  # as sent
    version: str
    absolute: bool  # "http://host[:port]/path" rather than "/path"
    path: str  # as sent (still URL-escaped), without query or fragment
    query: str = ""  # what follows "?", still URL-escaped


def read_head(sock: socket.socket) -> bytes:
    """Reads until the empty line that ends the request head. Raises BadRequest when the
    client closes first or sends too much; socket.timeout when it is too slow."""
    data = b""
    while b"\r\n\r\n" not in data and b"\n\n" not in data:
        if len(data) > MAX_HEAD:
            raise BadRequest("request head too long")
        chunk = sock.recv(4096)
        if not chunk:
            raise BadRequest("connection closed before the end of the request head")
        data += chunk
    return data


def parse_request(head: bytes) -> Request:
    line = head.split(b"\n", 1)[0].rstrip(b"\r").decode("latin-1")
    parts = line.split()
    if len(parts) != 3 or not _VERSION.fullmatch(parts[2]):
        raise BadRequest(f"not an HTTP/1.x request line: {line!r}")
    method, target, version = parts
    if target.startswith("/"):
        absolute, path = False, target
    elif target[:7].lower() == "http://":
        rest = target[7:]
        slash = rest.find("/")
        absolute, path = True, rest[slash:] if slash >= 0 else "/"
    else:
        raise BadRequest(f"unsupported request target: {target!r}")
    path = path.partition("#")[0]
    path, _, query = path.partition("?")
    return Request(method, target, version, absolute, path, query)


def resource_of(path: str, root: str) -> str | None:
    """The resource below `root` ("/sv_ticklark/websys/"), unescaped, or None."""
    if not path.startswith(root):
        return None
    return unquote(path[len(root):])


def status_line(code: int) -> str:
    return f"HTTP/1.1 {code} {REASONS[code]}"


def http_date(ts: float) -> str:
    """The IMF-fixdate of an instant ("Sun, 06 Nov 1994 08:49:37 GMT")."""
    return email.utils.formatdate(ts, usegmt=True)


def response_head(status: str, content_type: str, length: int, now: float) -> bytes:
    """The head of every answer; its Date header is the server's clock at `now`."""
    return (f"{status}\r\nDate: {http_date(now)}\r\nContent-Type: {content_type}\r\n"
            f"Content-Length: {length}\r\nConnection: close\r\n\r\n").encode("utf-8")
