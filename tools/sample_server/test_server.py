"""Runs the sample server on free loopback ports and checks every resource's encoding and
format, both request-target forms, every fault switch, the control requests, the Date header
and the shifted clock, the data folder, live mode, shutdown and the ctest helper script.

    python3 -m unittest discover -s tools/sample_server
"""
from __future__ import annotations

import datetime as dt
import email.utils
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
from dataclasses import dataclass
from pathlib import Path

HERE = Path(__file__).resolve().parent
SERVER = HERE / "server.py"
CTEST_SCRIPT = HERE / "ctest_server.sh"
ROOT = "/sv_ticklark/websys/"
ZONE = "Asia/Tokyo"
TOPICS = ("米・非農業部門雇用者数", "日・日銀金融政策決定会合", "独・IFO景況感指数", "豪・RBA政策金利")

# Characters that EUC-JP and code page 932 tables map to different code points (wave dash,
# minus, double bar, dashes, cent, pound, not): the gadget's conversion could garble them.
EUC_AMBIGUOUS = set("～〜－−‖∥—―¢£¬￠￡￢")

_saved_tz: str | None = None
_shared: "ServerProcess | None" = None


def setUpModule() -> None:
    # The feeds carry the server's local time; read them in the same zone.
    global _saved_tz
    _saved_tz = os.environ.get("TZ")
    os.environ["TZ"] = ZONE
    time.tzset()


def tearDownModule() -> None:
    if _shared is not None:
        _shared.stop()
    if _saved_tz is None:
        os.environ.pop("TZ", None)
    else:
        os.environ["TZ"] = _saved_tz
    time.tzset()


class ServerProcess:
    """The server on a free port, started with the given arguments and time zone."""

    def __init__(self, *args: str, zone: str = ZONE) -> None:
        self._dir = tempfile.TemporaryDirectory()
        port_file = Path(self._dir.name) / "port"
        self.log_path = Path(self._dir.name) / "server.log"
        self.started = time.time()
        env = dict(os.environ, TZ=zone)
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(
                [sys.executable, str(SERVER), "--port", "0", "--port-file", str(port_file), *args],
                stdout=subprocess.PIPE, stderr=log, env=env)
        assert self.process.stdout is not None
        self.first_line = self.process.stdout.readline().decode()
        match = re.fullmatch(r"listening on 127\.0\.0\.1:(\d+)\n", self.first_line)
        if match is None:
            self.stop()
            raise AssertionError(f"unexpected first line {self.first_line!r}: {self.log()}")
        self.port = int(match.group(1))
        deadline = time.time() + 10
        while not port_file.exists() and time.time() < deadline:
            time.sleep(0.02)
        self.port_file_text = port_file.read_text()
        self.listening = time.time()

    def log(self) -> str:
        return self.log_path.read_text(errors="replace")

    def stop(self) -> None:
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)
        if self.process.stdout:
            self.process.stdout.close()
        self._dir.cleanup()


@dataclass
class Reply:
    status: str
    headers: dict[str, str]
    body: bytes


def exchange(port: int, request: bytes, timeout: float = 10.0) -> bytes:
    """Sends the request and reads until the server closes."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as sock:
        sock.sendall(request)
        data = b""
        while chunk := sock.recv(65536):
            data += chunk
    return data


def split_reply(raw: bytes) -> Reply:
    head, sep, body = raw.partition(b"\r\n\r\n")
    assert sep, f"no end of headers in {raw[:200]!r}"
    lines = head.decode("utf-8").split("\r\n")
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    return Reply(lines[0], headers, body)


def get(port: int, target: str, version: str = "HTTP/1.0", absolute: bool = False) -> Reply:
    if absolute:
        target = f"http://127.0.0.1:{port}{target}"
    request = f"GET {target} {version}\r\nConnection: close\r\n\r\n".encode()
    return split_reply(exchange(port, request))


def fetch(port: int, resource: str) -> bytes:
    reply = get(port, ROOT + resource)
    assert reply.status == "HTTP/1.1 200 OK", (resource, reply.status)
    assert int(reply.headers["content-length"]) == len(reply.body)
    return reply.body


def crlf_lines(test: unittest.TestCase, text: str) -> list[str]:
    """The lines of a CR LF text that ends with CR LF and holds no empty line."""
    test.assertTrue(text.endswith("\r\n"), "text must end with CR LF")
    lines = text[:-2].split("\r\n")
    test.assertNotIn("", lines)
    test.assertFalse(any("\r" in line or "\n" in line for line in lines))
    return lines


def local_stamp(text: str, fmt: str) -> int:
    return int(time.mktime(time.strptime(text, fmt)))


IMF_FIXDATE = (r"^(Mon|Tue|Wed|Thu|Fri|Sat|Sun), \d\d "
               r"(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \d{4} \d\d:\d\d:\d\d GMT$")


def date_header(reply: Reply) -> float:
    """The answer's Date header as seconds since 1970."""
    return email.utils.parsedate_to_datetime(reply.headers["date"]).timestamp()


class SharedServer(unittest.TestCase):
    """Tests that share one server with default arguments (started once per run)."""

    server: ServerProcess

    @classmethod
    def setUpClass(cls) -> None:
        global _shared
        if _shared is None:
            _shared = ServerProcess()
        cls.server = _shared

    def get(self, target: str, **kw) -> Reply:
        return get(self.server.port, target, **kw)

    def fetch(self, resource: str) -> bytes:
        return fetch(self.server.port, resource)


class StartupAndRequestFormTest(SharedServer):
    def test_first_line_and_port_file(self) -> None:
        self.assertEqual(self.server.port_file_text.strip(), str(self.server.port))
        self.assertNotEqual(self.server.port, 0)

    def test_request_forms(self) -> None:
        port = self.server.port
        path = ROOT + "prims/version.dat"
        absolute = f"http://127.0.0.1:{port}{path}"
        cases = [  # request, expected status line
            f"GET {absolute} HTTP/1.0\r\nConnection: close\r\n\r\n",
            f"GET {path} HTTP/1.0\r\nConnection: close\r\n\r\n",
            f"GET {absolute} HTTP/1.1\r\nHOST: 127.0.0.1\r\nConnection: close\r\n\r\n",
            f"GET {path} HTTP/1.1\r\nHOST: 127.0.0.1\r\nConnection: close\r\n\r\n",
            f"GET {path} HTTP/1.1\r\nConnection: close\r\n\r\n",
            f"GET {path} HTTP/1.0\r\n\r\n",
            f"GET {path}?x=1 HTTP/1.0\n\n",
        ]
        for request in cases:
            with self.subTest(request=request):
                reply = split_reply(exchange(port, request.encode()))
                self.assertEqual(reply.status, "HTTP/1.1 200 OK")
                self.assertEqual(reply.body, b"3100")
                self.assertEqual(reply.headers["content-length"], "4")
                self.assertEqual(reply.headers["connection"], "close")
                self.assertNotIn("transfer-encoding", reply.headers)

    def test_errors(self) -> None:
        port = self.server.port
        cases = [  # request, expected status line
            (f"GET {ROOT}nothing.dat HTTP/1.0\r\n\r\n", "HTTP/1.1 404 Not Found"),
            ("GET /sv_ticklark/iadat2.dat HTTP/1.0\r\n\r\n", "HTTP/1.1 404 Not Found"),
            (f"GET {ROOT}../websys/iadat2.dat HTTP/1.0\r\n\r\n", "HTTP/1.1 404 Not Found"),
            (f"GET {ROOT.upper()}iadat2.dat HTTP/1.0\r\n\r\n", "HTTP/1.1 404 Not Found"),
            (f"POST {ROOT}iadat2.dat HTTP/1.0\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"),
            (f"GET {ROOT}iadat2.dat\r\n\r\n", "HTTP/1.1 400 Bad Request"),
            (f"GET sv_ticklark/websys/iadat2.dat HTTP/1.0\r\n\r\n", "HTTP/1.1 400 Bad Request"),
            (f"GET /_fault/bogus{ROOT}iadat2.dat HTTP/1.0\r\n\r\n", "HTTP/1.1 400 Bad Request"),
            (f"GET /_fault/stall=x{ROOT}iadat2.dat HTTP/1.0\r\n\r\n", "HTTP/1.1 400 Bad Request"),
        ]
        for request, status in cases:
            with self.subTest(request=request):
                reply = split_reply(exchange(port, request.encode()))
                self.assertEqual(reply.status, status)
                self.assertEqual(int(reply.headers["content-length"]), len(reply.body))

    def test_every_answer_carries_the_date(self) -> None:
        port = self.server.port
        cases = [  # request, expected status code
            f"GET {ROOT}prims/version.dat HTTP/1.0\r\n\r\n",
            f"HEAD {ROOT}iadat2.dat HTTP/1.0\r\n\r\n",
            f"GET {ROOT}nothing.dat HTTP/1.0\r\n\r\n",
            f"POST {ROOT}iadat2.dat HTTP/1.0\r\n\r\n",
            f"GET /_fault/bogus{ROOT}iadat2.dat HTTP/1.0\r\n\r\n",
            f"GET /_fault/status=HTTP%2F1.1%20500%20Oops{ROOT}acs/aa.php HTTP/1.0\r\n\r\n",
            "GET /_live/tick HTTP/1.0\r\n\r\n",
            "GET /_control/nothing HTTP/1.0\r\n\r\n",
        ]
        for request in cases:
            with self.subTest(request=request):
                before = time.time()
                reply = split_reply(exchange(port, request.encode()))
                self.assertRegex(reply.headers["date"], IMF_FIXDATE)
                self.assertTrue(int(before) <= date_header(reply) <= time.time())

    def test_unknown_control_and_other_methods(self) -> None:
        reply = self.get("/_control/nothing")
        self.assertEqual(reply.status, "HTTP/1.1 404 Not Found")
        self.assertIn(b"/_control/faults", reply.body)
        raw = exchange(self.server.port, b"POST /_control/faults HTTP/1.0\r\n\r\n")
        self.assertEqual(split_reply(raw).status, "HTTP/1.1 405 Method Not Allowed")

    def test_head_request(self) -> None:
        raw = exchange(self.server.port, f"HEAD {ROOT}iadat2.dat HTTP/1.0\r\n\r\n".encode())
        reply = split_reply(raw)
        self.assertEqual(reply.status, "HTTP/1.1 200 OK")
        self.assertGreater(int(reply.headers["content-length"]), 10000)
        self.assertEqual(reply.body, b"")

    def test_one_log_line_per_request_written_before_the_connection_ends(self) -> None:
        cases = [  # fault prefix, expected status in the log
            ("", "200"), ("/_fault/nul-body", "200"), ("/_fault/reset-body", "200"),
            ("/_fault/stall=0.2", "-"), ("/_fault/status=HTTP%2F1.1%20204%20No%20Content", "204"),
        ]
        for number, (prefix, status) in enumerate(cases):
            with self.subTest(prefix=prefix):
                target = f"{prefix}{ROOT}prims/version.dat?log-check-{number}"
                try:
                    exchange(self.server.port, f"GET {target} HTTP/1.0\r\n\r\n".encode())
                except ConnectionResetError:
                    pass
                lines = [line for line in self.server.log().splitlines()
                         if f"log-check-{number} " in line]
                self.assertEqual(len(lines), 1)
                self.assertRegex(lines[0], r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d 127\.0\.0\.1:\d+ GET "
                                           rf"\S+log-check-{number} {re.escape(status)} \d+")


class IndicatorFeedTest(SharedServer):
    def releases(self) -> list[list[str]]:
        text = self.fetch("iadat2.dat").decode("cp932")
        return [line.split("##") for line in crlf_lines(self, text)]

    def in_window(self, fields: list[str]) -> bool:
        """Within two weeks back and three weeks ahead: the calendar around today."""
        day = dt.datetime.strptime(fields[0], "%Y/%m/%d").date()
        today = dt.date.today()
        return today - dt.timedelta(days=14) <= day <= today + dt.timedelta(days=21)

    def test_line_format(self) -> None:
        today = dt.date.today()
        for fields in self.releases():
            with self.subTest(line="##".join(fields)):
                self.assertEqual(len(fields), 9)
                date, clock, country, title, red, actual, forecast, previous, stars = fields
                self.assertRegex(date, r"^\d{4}/\d\d/\d\d$")
                self.assertRegex(clock, r"^\d\d:\d\d$")
                day = dt.datetime.strptime(date, "%Y/%m/%d").date()
                self.assertLessEqual(today - dt.timedelta(days=320), day)
                self.assertLessEqual(day, today + dt.timedelta(days=21))
                if not self.in_window(fields):
                    self.assertGreaterEqual(int(stars), 3, "only the headline series' past")
                self.assertIn(int(country), range(16))
                self.assertIn(red, ("0", "1"))
                self.assertIn(int(stars), range(1, 6))
                plain = title.replace("&amp;", "&")
                self.assertGreaterEqual(len(plain.encode("cp932")), 4)
                self.assertNotIn("&", title.replace("&amp;", ""))

    def test_calendar_content(self) -> None:
        releases = self.releases()
        self.assertEqual({int(f[2]) for f in releases}, set(range(16)))
        identities = [(f[3].replace("&amp;", "&"), f[2]) for f in releases]
        self.assertEqual(len(identities), len(set(identities)), "title and country repeat")
        self.assertGreaterEqual(sum("&amp;" in f[3] for f in releases), 2)
        self.assertTrue(any(f[4] == "1" and f[8] == "5" for f in releases))
        self.assertTrue(all(f[4] == "0" for f in releases if int(f[8]) <= 2))
        for topic in TOPICS:
            self.assertTrue(any(f[3].startswith(topic) for f in releases), topic)
        stamps = [local_stamp(f[0] + " " + f[1], "%Y/%m/%d %H:%M") for f in releases]
        self.assertEqual(stamps, sorted(stamps))

    def test_releases_per_day(self) -> None:
        per_day: dict[str, int] = {}
        for fields in filter(self.in_window, self.releases()):
            per_day[fields[0]] = per_day.get(fields[0], 0) + 1
        weekdays = {d: n for d, n in per_day.items()
                    if dt.datetime.strptime(d, "%Y/%m/%d").weekday() < 5}
        weekends = {d: n for d, n in per_day.items() if d not in weekdays}
        self.assertGreaterEqual(len(weekdays), 24)
        self.assertGreaterEqual(min(weekdays.values()), 30, weekdays)
        self.assertLess(max(weekends.values(), default=0), min(weekdays.values()))

    def test_actual_values_only_for_past_releases(self) -> None:
        now = time.time()
        past_with_figures = past_with_actual = 0
        for fields in self.releases():
            stamp = local_stamp(fields[0] + " " + fields[1], "%Y/%m/%d %H:%M")
            if stamp > now + 1:
                self.assertEqual(fields[5], "", fields)
            elif fields[7]:
                past_with_figures += 1
                past_with_actual += bool(fields[5])
        self.assertGreater(past_with_figures, 100)
        self.assertEqual(past_with_actual, past_with_figures)

    def test_one_alert_release_a_few_minutes_after_start(self) -> None:
        alerts = [f for f in self.releases() if f[3].startswith("米・FRB議長緊急会見")]
        self.assertEqual(len(alerts), 1)
        fields = alerts[0]
        stamp = local_stamp(fields[0] + " " + fields[1], "%Y/%m/%d %H:%M")
        self.assertGreaterEqual(stamp, self.server.started + 180)
        self.assertLessEqual(stamp, self.server.listening + 240)
        self.assertEqual((fields[2], fields[4], fields[8]), ("10", "1", "5"))

    def test_headline_series_keep_their_past(self) -> None:
        # Every release of a series is a title of its own, the series' name and its period.
        now = time.time()
        claims = [f for f in self.releases() if f[2] == "10"
                  and f[3].startswith("米・新規失業保険申請件数(")
                  and local_stamp(f[0] + " " + f[1], "%Y/%m/%d %H:%M") <= now]
        self.assertGreaterEqual(len(claims), 12)
        self.assertEqual(len({f[3] for f in claims}), len(claims))
        self.assertTrue(all(f[5] and f[6] for f in claims), "results and forecasts")
        months = [f for f in self.releases() if f[3].startswith(TOPICS[0] + "(")]
        self.assertGreaterEqual(len(months), 10)

    def test_release_times_follow_the_home_zone(self) -> None:
        # 08:30 in New York is 22:30 in Tokyo, or 21:30 while New York keeps summer time.
        payrolls = [f for f in self.releases() if f[3].startswith(TOPICS[0])]
        self.assertTrue(payrolls)
        for fields in payrolls:
            self.assertIn(fields[1], ("22:30", "21:30"))


class OtherZoneTest(unittest.TestCase):
    def test_new_york_server_shows_new_york_times(self) -> None:
        server = ServerProcess(zone="America/New_York")
        try:
            text = fetch(server.port, "iadat2.dat").decode("cp932")
        finally:
            server.stop()
        clocks = {line.split("##")[1] for line in text.split("\r\n") if TOPICS[0] in line}
        self.assertEqual(clocks, {"08:30"})


class IndicatorHeaderTest(unittest.TestCase):
    def test_header_block_ends_with_an_empty_line(self) -> None:
        server = ServerProcess("--indicator-header")
        try:
            body = fetch(server.port, "iadat2.dat")
        finally:
            server.stop()
        header, sep, rest = body.partition(b"\r\n\r\n")
        self.assertTrue(sep)
        self.assertNotIn(b"##", header)
        self.assertNotIn(b"\r\n\r\n", rest)
        self.assertRegex(rest.split(b"\r\n")[0].decode("cp932"), r"^\d{4}/\d\d/\d\d##")


class NewsAndNoticeTest(SharedServer):
    def items(self, resource: str) -> tuple[str, list[list[str]]]:
        body = self.fetch(resource)
        text = body.decode("euc_jp")
        text.encode("cp932")  # the gadget converts to code page 932
        self.assertFalse(set(text) & EUC_AMBIGUOUS)
        self.assertTrue(text.endswith("\n"))
        header, *lines = text[:-1].split("\n")
        self.assertNotIn("<<>>", header)
        self.assertNotIn("", lines)
        items = []
        for line in lines:
            self.assertTrue(line.endswith("<<>>"), line)
            fields = line.split("<<>>")
            self.assertEqual(len(fields), 6, line)
            self.assertEqual(fields[5], "")
            items.append(fields[:5])
        ids = [f[0] for f in items]
        self.assertTrue(all(i.isdigit() and int(i) < 2 ** 31 for i in ids))
        self.assertEqual(len(ids), len(set(ids)))
        for fields in items:
            self.assertTrue(fields[1] and fields[2])
            self.assertLessEqual(int(fields[4]), time.time())
            self.assertGreater(int(fields[4]), time.time() - 40 * 86400)
        return header, items

    def test_news(self) -> None:
        _, items = self.items("zrnnews.dat")
        self.assertIn(len(items), range(10, 15))
        self.assertTrue(all(int(f[4]) > time.time() - 5 * 86400 for f in items))
        videos = [f for f in items if f[2].endswith("XCF")]
        self.assertEqual(len(videos), 1)
        embed = re.search(r"src=(\S+) ", videos[0][2])
        self.assertIsNotNone(embed)
        self.assertRegex(embed.group(1), r"^https://www\.youtube\.com/embed/[A-Za-z0-9_-]{11}$")
        for fields in items:
            if fields is not videos[0]:
                self.assertNotIn("src=", fields[2])
                self.assertNotIn("youtube", fields[2])
                self.assertRegex(fields[2], r"^<p>.*</p>$")

    def test_notices(self) -> None:
        _, items = self.items("zrninfo.dat")
        self.assertIn(len(items), range(3, 7))
        newest = max(items, key=lambda f: int(f[4]))
        first_line = newest[2].split("<br>")[0].encode("cp932")
        self.assertGreater(len(first_line), 81)
        self.assertFalse(any(f[2].endswith("XCF") for f in items))


class SignalFeedsTest(SharedServer):
    def lines(self, resource: str) -> list[list[str]]:
        text = self.fetch(resource).decode("cp932")
        return [line.split(",") for line in crlf_lines(self, text)]

    def test_senders(self) -> None:
        senders = self.lines("zrnhnd_trader.dat")
        numbers = [f[0] for f in senders]
        self.assertGreaterEqual(len(senders), 3)
        self.assertTrue(all(n.isdigit() for n in numbers))
        self.assertEqual(len(numbers), len(set(numbers)))
        self.assertTrue(all(f[1] for f in senders))

    def test_messages(self) -> None:
        senders = {f[0] for f in self.lines("zrnhnd_trader.dat")}
        messages = self.lines("zrnhnd_message.dat")
        self.assertGreaterEqual(len(messages), 5)
        for fields in messages:
            self.assertGreaterEqual(len(fields), 4)
            self.assertTrue(fields[0].isdigit() and fields[1].isdigit(), fields)
            self.assertLess(int(fields[2]), 2 ** 31)
            self.assertTrue(fields[3])
        self.assertEqual(len({f[0] for f in messages}), len(messages))
        unknown = [f for f in messages if f[1] not in senders]
        self.assertEqual(len(unknown), 1)

    def test_signals(self) -> None:
        senders = {f[0] for f in self.lines("zrnhnd_trader.dat")}
        signals = self.lines("zrnhnd_data.dat")
        kinds = set()
        keys = []
        for fields in signals:
            with self.subTest(line=",".join(fields)):
                self.assertEqual(len(fields), 14)
                self.assertEqual(fields[0], fields[1])
                self.assertTrue(fields[0].isdigit())
                self.assertIn(fields[5], ("N", "M", "C"))
                self.assertIn(fields[6], ("B", "S"))
                self.assertEqual(int(fields[2]), local_stamp(fields[11], "%Y.%m.%d %H:%M:%S"))
                self.assertIn(fields[12], senders)
                zeros_only = fields[8].strip("0.") == ""
                self.assertEqual(zeros_only, fields[5] == "C")
                keys.append(int(fields[2]))
                kinds.add(("C", "") if fields[5] == "C" else (fields[5], fields[6]))
        self.assertEqual(kinds, {("C", ""), ("N", "B"), ("N", "S"), ("M", "B"), ("M", "S")})
        self.assertEqual(keys, sorted(keys))
        self.assertEqual(len({f[0] for f in signals}), len(signals))
        self.assertGreater(self.server.started - keys[-1], 180, "no signal alert at start")

    def test_change_counter(self) -> None:
        body = self.fetch("zrnhnd_update.dat")
        self.assertRegex(body.decode("ascii"), r"^[1-9]\d{0,9}$")
        self.assertLess(int(body), 2 ** 31)

    def test_access_report(self) -> None:
        self.assertTrue(0 < len(self.fetch("acs/aa.php")) < 100)


class ProgramFilesTest(SharedServer):
    def test_version(self) -> None:
        self.assertEqual(self.fetch("prims/version.dat"), b"3100")

    def test_file_list_and_files(self) -> None:
        entries = [line.split("//") for line in
                   crlf_lines(self, self.fetch("prims/cfiles.dat").decode("cp932"))]
        self.assertGreaterEqual(len(entries), 3)
        subfolders = set()
        for name, subfolder, stamp in entries:
            with self.subTest(name=name):
                self.assertRegex(stamp, r"^\d{4}/\d\d/\d\d \d\d:\d\d$")
                self.assertLess(local_stamp(stamp, "%Y/%m/%d %H:%M"), time.time())
                self.assertNotIn("..", subfolder.split("\\"))
                self.assertFalse(subfolder.startswith("\\") or ":" in subfolder)
                reply = self.get(ROOT + "prims/" + name)
                if name.endswith(".exe"):  # only a data folder holds signed programs
                    self.assertEqual(reply.status, "HTTP/1.1 404 Not Found")
                else:
                    self.assertTrue(reply.body)
                subfolders.add(subfolder)
        self.assertIn("", subfolders)
        self.assertTrue(any("\\" in s for s in subfolders), "a two-level subfolder")
        names = {(e[0], e[1]) for e in entries}
        for listed in (("Ticklark.exe", ""), ("tklupdater.exe", "system"),
                       ("0.wav", "sound\\default"), ("manual.pdf", "")):
            self.assertIn(listed, names)

    def test_sound_is_a_wave_file(self) -> None:
        wav = self.fetch("prims/0.wav")
        self.assertEqual((wav[:4], wav[8:12]), (b"RIFF", b"WAVE"))
        self.assertEqual(int.from_bytes(wav[4:8], "little"), len(wav) - 8)

    def test_manual_is_a_well_formed_pdf(self) -> None:
        pdf = self.fetch("prims/manual.pdf")
        self.assertTrue(pdf.startswith(b"%PDF-1."))
        self.assertTrue(pdf.endswith(b"%%EOF\n"))
        xref = int(pdf.rsplit(b"startxref\n", 1)[1].split(b"\n")[0])
        table = pdf[xref:].split(b"\n")
        self.assertEqual(table[0], b"xref")
        count = int(table[1].split()[1])
        for number, entry in enumerate(table[3:2 + count], start=1):
            offset = int(entry.split()[0])
            self.assertTrue(pdf[offset:].startswith(b"%d 0 obj" % number), number)


class FaultPrefixTest(SharedServer):
    def fault_path(self, fault: str, resource: str = "zrnhnd_trader.dat") -> str:
        return f"/_fault/{fault}{ROOT}{resource}"

    def test_reject_absolute(self) -> None:
        path = self.fault_path("reject-absolute")
        self.assertEqual(self.get(path, absolute=True).status, "HTTP/1.1 400 Bad Request")
        origin = self.get(path)
        self.assertEqual(origin.status, "HTTP/1.1 200 OK")
        self.assertEqual(origin.body, self.fetch("zrnhnd_trader.dat"))

    def test_status(self) -> None:
        cases = [
            ("HTTP%2F1.1%20200%20Ok", "HTTP/1.1 200 Ok"),
            ("HTTP%2F1.1%20204%20No%20Content", "HTTP/1.1 204 No Content"),
            ("HTTP%2F1.0%20200%20OK", "HTTP/1.0 200 OK"),
            ("HTTP%2F1.1%20500%20Internal%20Server%20Error", "HTTP/1.1 500 Internal Server Error"),
        ]
        expected_body = self.fetch("prims/version.dat")
        for escaped, status in cases:
            for absolute in (False, True):
                with self.subTest(status=status, absolute=absolute):
                    reply = self.get(self.fault_path("status=" + escaped, "prims/version.dat"),
                                     absolute=absolute)
                    self.assertEqual(reply.status, status)
                    self.assertEqual(reply.body, expected_body)

    def test_stall(self) -> None:
        began = time.monotonic()
        raw = exchange(self.server.port,
                       f"GET {self.fault_path('stall=1')} HTTP/1.0\r\n\r\n".encode())
        took = time.monotonic() - began
        self.assertEqual(raw, b"")
        self.assertGreaterEqual(took, 0.95)
        self.assertLess(took, 5)

    def test_stall_after_head(self) -> None:
        normal = self.fetch("prims/version.dat")
        path = self.fault_path("stall-after-head=1", "prims/version.dat")
        request = f"GET {path} HTTP/1.0\r\n\r\n"
        pieces = []  # (seconds since the request, bytes)
        began = time.monotonic()
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=5) as sock:
            sock.sendall(request.encode())
            while chunk := sock.recv(65536):
                pieces.append((time.monotonic() - began, chunk))
        took = time.monotonic() - began
        reply = split_reply(b"".join(chunk for _, chunk in pieces))
        self.assertEqual(reply.status, "HTTP/1.1 200 OK")
        self.assertEqual(int(reply.headers["content-length"]), len(normal))
        self.assertEqual(reply.body, b"", "no byte of the body follows the head")
        self.assertLess(pieces[0][0], 0.3, "the head comes at once")
        self.assertGreaterEqual(took, 0.95, "then the server keeps silent")
        self.assertLess(took, 4)

    def test_nul_body(self) -> None:
        for resource in ("zrnhnd_trader.dat", "iadat2.dat", "prims/version.dat"):
            with self.subTest(resource=resource):
                normal = self.fetch(resource)
                reply = self.get(self.fault_path("nul-body", resource))
                self.assertEqual(reply.status, "HTTP/1.1 200 OK")
                self.assertEqual(int(reply.headers["content-length"]), len(normal) + 1)
                self.assertEqual(reply.body.count(b"\0"), 1)
                before = reply.body.split(b"\0")[0]
                self.assertTrue(0 < len(before) < len(normal))
                self.assertEqual(reply.body.replace(b"\0", b""), normal)
                if b"\n" in normal:
                    self.assertTrue(before.endswith(b"\r\n"))

    def test_reset_body(self) -> None:
        normal = self.fetch("iadat2.dat")
        request = f"GET {self.fault_path('reset-body', 'iadat2.dat')} HTTP/1.0\r\n\r\n"
        data = b""
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=5) as sock:
            sock.sendall(request.encode())
            with self.assertRaises(ConnectionResetError):
                while chunk := sock.recv(65536):
                    data += chunk
        reply = split_reply(data)
        self.assertEqual(reply.status, "HTTP/1.1 200 OK")
        self.assertEqual(int(reply.headers["content-length"]), len(normal))
        self.assertEqual(reply.body, normal[:len(normal) // 2])

    def test_huge_body(self) -> None:
        size = 3_000_000
        reply = self.get(self.fault_path(f"huge-body={size}"))
        self.assertEqual(reply.status, "HTTP/1.1 200 OK")
        self.assertEqual(reply.headers["content-length"], str(size))
        self.assertEqual(len(reply.body), size)
        self.assertTrue(reply.body.isascii())
        self.assertNotIn(b"\0", reply.body)

    def test_trickle(self) -> None:
        request = f"GET {self.fault_path('trickle=1', 'prims/version.dat')} HTTP/1.0\r\n\r\n"
        pieces = []  # (seconds since the request, bytes)
        began = time.monotonic()
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=5) as sock:
            sock.sendall(request.encode())
            while chunk := sock.recv(65536):
                pieces.append((time.monotonic() - began, chunk))
        took = time.monotonic() - began
        reply = split_reply(b"".join(chunk for _, chunk in pieces))
        self.assertEqual((reply.status, reply.body), ("HTTP/1.1 200 OK", b"3100"))
        self.assertGreater(len(pieces), 50, "bytes must arrive one by one")
        self.assertLess(pieces[0][0], 0.3, "the first byte comes at once")
        self.assertGreater(pieces[-1][0], 0.7, "the last byte comes near the end")
        self.assertGreaterEqual(took, 0.95, "the connection stays open the whole time")
        self.assertLess(took, 4)

    def test_faults_combine(self) -> None:
        path = (f"/_fault/reject-absolute/_fault/status=HTTP%2F1.1%20200%20Ok/_fault/nul-body"
                f"{ROOT}prims/version.dat")
        self.assertEqual(self.get(path, absolute=True).status, "HTTP/1.1 400 Bad Request")
        reply = self.get(path)
        self.assertEqual((reply.status, reply.body), ("HTTP/1.1 200 Ok", b"31\x0000"))

    def test_fault_on_unknown_resource_is_still_404(self) -> None:
        reply = self.get(self.fault_path("nul-body", "missing.dat"))
        self.assertEqual(reply.status, "HTTP/1.1 404 Not Found")


class CommandLineFaultTest(unittest.TestCase):
    def test_switches_apply_to_every_request(self) -> None:
        server = ServerProcess("--reject-absolute", "--status", "HTTP/1.1 204 No Content",
                               "--nul-body", "--version", "3101")
        try:
            for resource in ("prims/version.dat", "zrnhnd_update.dat"):
                with self.subTest(resource=resource):
                    reply = get(server.port, ROOT + resource)
                    self.assertEqual(reply.status, "HTTP/1.1 204 No Content")
                    self.assertEqual(reply.body.count(b"\0"), 1)
                    self.assertEqual(get(server.port, ROOT + resource, absolute=True).status,
                                     "HTTP/1.1 400 Bad Request")
            self.assertEqual(get(server.port, ROOT + "prims/version.dat").body, b"31\x0001")
        finally:
            server.stop()


class ControlTest(unittest.TestCase):
    """Requests that change the running server, each test on a server of its own."""

    def setUp(self) -> None:
        self.server = ServerProcess("--clock-offset", "7200")
        self.addCleanup(self.server.stop)

    def control(self, target: str, status: str = "HTTP/1.1 200 OK") -> str:
        reply = get(self.server.port, "/_control/" + target)
        self.assertEqual(reply.status, status, reply.body)
        return reply.body.decode("utf-8").strip()

    def test_faults_switch_on_and_off_for_every_request(self) -> None:
        resource = ROOT + "prims/version.dat"
        self.assertEqual(self.control("faults?status=HTTP%2F1.1%20500%20Internal%20Server%20Error"),
                         "faults status=HTTP/1.1%20500%20Internal%20Server%20Error")
        self.assertEqual(get(self.server.port, resource).status,
                         "HTTP/1.1 500 Internal Server Error")
        self.control("faults?stall=bad", "HTTP/1.1 400 Bad Request")
        self.assertEqual(get(self.server.port, resource).status,
                         "HTTP/1.1 500 Internal Server Error", "a bad request changes nothing")

        self.assertEqual(self.control("faults?stall=1&nul-body"), "faults stall=1.0 nul-body")
        began = time.monotonic()
        self.assertEqual(exchange(self.server.port, f"GET {resource} HTTP/1.0\r\n\r\n".encode()),
                         b"")
        self.assertGreaterEqual(time.monotonic() - began, 0.95)
        began = time.monotonic()
        self.assertEqual(self.control("faults"), "faults none")
        self.assertLess(time.monotonic() - began, 0.5, "control requests pass by the stall")
        self.assertEqual(fetch(self.server.port, "prims/version.dat"), b"3100")
        self.assertIn("(faults none)", self.server.log())

    def test_clock_offset_shifts_the_date(self) -> None:
        cases = [  # control request, offset in force afterwards
            (None, 7200), ("clock?offset=-86400", -86400), ("clock?offset=90.5", 90.5),
            ("clock", 0),
        ]
        for target, offset in cases:
            with self.subTest(target=target):
                if target is not None:
                    self.assertRegex(self.control(target), rf"^clock offset {offset:g} s: ")
                shown = date_header(get(self.server.port, ROOT + "acs/aa.php")) - time.time()
                self.assertLess(abs(shown - offset), 3)
        self.control("clock?offset=x", "HTTP/1.1 400 Bad Request")

    def test_clock_offset_shifts_new_content(self) -> None:
        # Made at start: the alert release lies a few minutes after the shifted start.
        fields = self.control("alert")[len("alert "):].split("##")
        lead = local_stamp(fields[0] + " " + fields[1], "%Y/%m/%d %H:%M") - self.server.started
        self.assertTrue(7200 + 180 <= lead <= 7200 + 300, lead)
        # Made later: a live signal is stamped with the server's time.
        self.control("clock?offset=86400")
        get(self.server.port, "/_live/tick")
        newest = fetch(self.server.port, "zrnhnd_data.dat").split(b"\r\n")[-2]
        signal_time = int(newest.decode("cp932").split(",")[2])
        self.assertLess(abs(signal_time - time.time() - 86400), 3)

    def test_alert_release_moves_and_gets_its_actual(self) -> None:
        def alert() -> list[str]:
            text = fetch(self.server.port, "iadat2.dat").decode("cp932")
            found = [line.split("##") for line in text.split("\r\n")
                     if "FRB議長緊急会見" in line]
            self.assertEqual(len(found), 1)
            return found[0]

        def stamp(fields: list[str]) -> int:
            return local_stamp(fields[0] + " " + fields[1], "%Y/%m/%d %H:%M")

        first = alert()
        self.assertEqual(self.control("alert"), "alert " + "##".join(first))
        answer = self.control("alert?minutes=-45")
        moved = alert()
        self.assertEqual(answer, "alert " + "##".join(moved))
        self.assertEqual((moved[2], moved[3]), (first[2], first[3]))
        self.assertEqual(stamp(moved), stamp(first) - 45 * 60)
        self.assertEqual(moved[5], "")
        self.control("alert?actual=%2B0.25%25")
        self.assertEqual(alert()[5], "+0.25%")
        self.control("alert?minutes=x", "HTTP/1.1 400 Bad Request")
        self.assertEqual(alert()[1], moved[1])


class DataFolderTest(unittest.TestCase):
    def test_files_override_and_the_rest_falls_back(self) -> None:
        with tempfile.TemporaryDirectory() as folder:
            data = Path(folder, "data")
            (data / "prims").mkdir(parents=True)
            (data / "iadat2.dat").write_bytes(b"2030/01/02##10:00##7##\x93\xfa\x81E\x83e\x83X"
                                              b"##0##1##2##3##4\r\n")
            (data / "prims" / "version.dat").write_bytes(b"3200")
            (data / "prims" / "extra.bin").write_bytes(b"\x00\x01\x02")
            (data / "prims" / "Ticklark.exe").write_bytes(b"MZ signed program")
            Path(folder, "secret.txt").write_bytes(b"outside")
            server = ServerProcess("--data", str(data))
            try:
                self.assertEqual(fetch(server.port, "iadat2.dat"),
                                 (data / "iadat2.dat").read_bytes())
                self.assertEqual(fetch(server.port, "prims/version.dat"), b"3200")
                self.assertEqual(fetch(server.port, "prims/extra.bin"), b"\x00\x01\x02")
                program = get(server.port, ROOT + "prims/Ticklark.exe")
                self.assertEqual(program.body, b"MZ signed program")
                self.assertEqual(program.headers["content-type"], "application/octet-stream")
                self.assertTrue(fetch(server.port, "zrnnews.dat").decode("euc_jp"))
                self.assertIn(b"manual.pdf", fetch(server.port, "prims/cfiles.dat"))
                for target in (ROOT + "../secret.txt", ROOT + "%2E%2E/secret.txt",
                               ROOT + "prims/..%2F..%2Fsecret.txt"):
                    with self.subTest(target=target):
                        self.assertEqual(get(server.port, target).status,
                                         "HTTP/1.1 404 Not Found")
            finally:
                server.stop()


class LiveModeTest(unittest.TestCase):
    def test_counter_and_signals_grow(self) -> None:
        server = ServerProcess("--live", "--live-interval", "0.3")
        try:
            counter = int(fetch(server.port, "zrnhnd_update.dat"))
            signals = fetch(server.port, "zrnhnd_data.dat").split(b"\r\n")
            time.sleep(1.0)
            later_counter = int(fetch(server.port, "zrnhnd_update.dat"))
            later = fetch(server.port, "zrnhnd_data.dat").split(b"\r\n")
        finally:
            server.stop()
        self.assertGreaterEqual(later_counter, counter + 2)
        self.assertGreaterEqual(len(later), len(signals) + 2)
        newest = later[-2].decode("cp932").split(",")
        self.assertLess(abs(int(newest[2]) - time.time()), 5)

    def test_one_tick_on_request(self) -> None:
        server = ServerProcess()
        try:
            counter = int(fetch(server.port, "zrnhnd_update.dat"))
            signals = fetch(server.port, "zrnhnd_data.dat").split(b"\r\n")
            reply = get(server.port, "/_live/tick")
            later_counter = int(fetch(server.port, "zrnhnd_update.dat"))
            later = fetch(server.port, "zrnhnd_data.dat").split(b"\r\n")
        finally:
            server.stop()
        self.assertEqual(reply.status, "HTTP/1.1 200 OK")
        self.assertEqual(int(reply.body), counter + 1)
        self.assertEqual(later_counter, counter + 1)
        self.assertEqual(len(later), len(signals) + 1)


class ShutdownTest(unittest.TestCase):
    def test_stops_on_signals(self) -> None:
        for signum in (signal.SIGTERM, signal.SIGINT):
            with self.subTest(signal=signum):
                server = ServerProcess()
                try:
                    server.process.send_signal(signum)
                    self.assertEqual(server.process.wait(5), 0)
                finally:
                    server.stop()


class CtestScriptTest(unittest.TestCase):
    def run_script(self, *args: str) -> subprocess.CompletedProcess:
        env = dict(os.environ, PYTHON=sys.executable)
        return subprocess.run(["bash", str(CTEST_SCRIPT), *args], env=env, timeout=30,
                              capture_output=True, text=True)

    def test_start_and_stop(self) -> None:
        with tempfile.TemporaryDirectory() as folder:
            state = Path(folder, "server.state")
            started = self.run_script("start", str(state), "--version", "3105")
            self.assertEqual(started.returncode, 0, started.stderr)
            pid_text, port_text = state.read_text().splitlines()
            pid, port = int(pid_text), int(port_text)
            try:
                self.assertEqual(fetch(port, "prims/version.dat"), b"3105")
            finally:
                stopped = self.run_script("stop", str(state))
            self.assertEqual(stopped.returncode, 0, stopped.stderr)
            self.assertFalse(state.exists())
            deadline = time.time() + 5
            while Path(f"/proc/{pid}/cmdline").exists() and time.time() < deadline:
                if not Path(f"/proc/{pid}/cmdline").read_bytes():
                    break  # a zombie waiting for its parent
                time.sleep(0.05)
            with self.assertRaises(OSError):
                socket.create_connection(("127.0.0.1", port), timeout=1).close()

    def test_start_fails_when_the_server_does_not_come_up(self) -> None:
        with tempfile.TemporaryDirectory() as folder:
            state = Path(folder, "server.state")
            result = self.run_script("start", str(state), "--no-such-switch")
            self.assertNotEqual(result.returncode, 0)
            self.assertFalse(state.exists())
            self.assertIn("no-such-switch", result.stderr)


if __name__ == "__main__":
    unittest.main()
