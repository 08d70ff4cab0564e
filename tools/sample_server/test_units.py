"""In-process tests of the sample server's parts: request parsing, fault parsing and body
shaping, control queries, the movable alert release, calendar rules and the command line."""
from __future__ import annotations

import datetime as dt
import os
import time
import unittest

import calendar_rules as rules
import control
import faults
import indicators
import server
import timeutil
import wire
from control import AlertChange
from faults import Faults


class ParseRequestTest(unittest.TestCase):
    def test_accepted_request_lines(self) -> None:
        cases = [  # request head, absolute form, path
            (b"GET /sv_ticklark/websys/a.dat HTTP/1.0\r\n\r\n", False, "/sv_ticklark/websys/a.dat"),
            (b"GET http://127.0.0.1:8787/sv_ticklark/websys/a.dat HTTP/1.0\r\n\r\n", True,
             "/sv_ticklark/websys/a.dat"),
            (b"GET HTTP://example.test/x HTTP/1.1\r\nHOST: example.test\r\n\r\n", True, "/x"),
            (b"GET http://example.test HTTP/1.1\r\n\r\n", True, "/"),
            (b"GET /a.dat?x=1#frag HTTP/1.1\r\n\r\n", False, "/a.dat"),
            (b"GET /_fault/status=HTTP%2F1.1/x HTTP/1.0\n\n", False,
             "/_fault/status=HTTP%2F1.1/x"),
        ]
        for head, absolute, path in cases:
            with self.subTest(head=head):
                request = wire.parse_request(head)
                self.assertEqual(request.absolute, absolute)
                self.assertEqual(request.path, path)
                self.assertEqual(request.method, "GET")

    def test_query_is_kept_apart_from_the_path(self) -> None:
        cases = [  # target, path, query
            ("/_control/faults", "/_control/faults", ""),
            ("/_control/faults?stall=5&nul-body", "/_control/faults", "stall=5&nul-body"),
            ("/_control/alert?actual=%2B1%25#frag", "/_control/alert", "actual=%2B1%25"),
            ("/a.dat#frag?not-a-query", "/a.dat", ""),
            ("http://h:1/x?y=1", "/x", "y=1"),
        ]
        for target, path, query in cases:
            with self.subTest(target=target):
                request = wire.parse_request(f"GET {target} HTTP/1.0\r\n\r\n".encode())
                self.assertEqual((request.path, request.query), (path, query))

    def test_rejected_request_lines(self) -> None:
        for head in (b"GET /x\r\n\r\n", b"GET /x HTTP/2.0\r\n\r\n", b"GET x HTTP/1.0\r\n\r\n",
                     b"GET ftp://h/x HTTP/1.0\r\n\r\n", b"\r\n\r\n", b"GET / x HTTP/1.0\r\n\r\n"):
            with self.subTest(head=head):
                with self.assertRaises(wire.BadRequest):
                    wire.parse_request(head)

    def test_date_header_is_an_imf_fixdate(self) -> None:
        self.assertEqual(wire.http_date(784111777), "Sun, 06 Nov 1994 08:49:37 GMT")
        head = wire.response_head("HTTP/1.1 200 OK", "text/plain", 3, 784111777.9).decode()
        self.assertIn("\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT\r\n", head)

    def test_resource_of(self) -> None:
        root = "/sv_ticklark/websys/"
        self.assertEqual(wire.resource_of(root + "prims/cfiles.dat", root), "prims/cfiles.dat")
        self.assertEqual(wire.resource_of(root + "a%20b.dat", root), "a b.dat")
        self.assertIsNone(wire.resource_of("/sv_ticklark/other/iadat2.dat", root))


class FaultPrefixTest(unittest.TestCase):
    def test_prefixes_are_stripped_and_applied(self) -> None:
        root = "/sv_ticklark/websys/iadat2.dat"
        cases = [
            (root, Faults()),
            ("/_fault/reject-absolute" + root, Faults(reject_absolute=True)),
            ("/_fault/status=HTTP%2F1.1%20204%20No%20Content" + root,
             Faults(status="HTTP/1.1 204 No Content")),
            ("/_fault/stall=2.5" + root, Faults(stall=2.5)),
            ("/_fault/nul-body" + root, Faults(nul_body=True)),
            ("/_fault/reset-body" + root, Faults(reset_body=True)),
            ("/_fault/huge-body=1000" + root, Faults(huge_body=1000)),
            ("/_fault/trickle=3" + root, Faults(trickle=3.0)),
            ("/_fault/stall-after-head=2" + root, Faults(stall_after_head=2.0)),
            ("/_fault/reject-absolute/_fault/stall=1" + root,
             Faults(reject_absolute=True, stall=1.0)),
        ]
        for path, expected in cases:
            with self.subTest(path=path):
                self.assertEqual(faults.strip_prefixes(path, Faults()), (root, expected))

    def test_request_faults_add_to_command_line_faults(self) -> None:
        path, found = faults.strip_prefixes("/_fault/nul-body/x", Faults(stall=1.0))
        self.assertEqual((path, found), ("/x", Faults(stall=1.0, nul_body=True)))

    def test_bad_faults(self) -> None:
        for fault in ("unknown", "stall", "stall=abc", "stall=-1", "stall=99999", "huge-body=x",
                     "huge-body=-5", "nul-body=1", "reject-absolute=yes", "status=",
                     "status=A%0D%0AB: c"):
            with self.subTest(fault=fault):
                with self.assertRaises(faults.FaultError):
                    faults.strip_prefixes(f"/_fault/{fault}/x", Faults())

    def test_names_for_the_log(self) -> None:
        self.assertEqual(Faults().names(), [])
        self.assertEqual(Faults(reject_absolute=True, status="HTTP/1.1 200 Ok", stall=2.0).names(),
                         ["reject-absolute", "status=HTTP/1.1%20200%20Ok", "stall=2.0"])


class ControlQueryTest(unittest.TestCase):
    def test_faults(self) -> None:
        cases = [
            ("", Faults()),
            ("stall=5", Faults(stall=5.0)),
            ("status=HTTP%2F1.1%20500%20Internal%20Server%20Error&trickle=2",
             Faults(status="HTTP/1.1 500 Internal Server Error", trickle=2.0)),
            ("nul-body&&reject-absolute", Faults(nul_body=True, reject_absolute=True)),
        ]
        for query, expected in cases:
            with self.subTest(query=query):
                self.assertEqual(control.faults_from_query(query), expected)

    def test_clock_offsets(self) -> None:
        cases = [("", 0.0), ("offset=3600", 3600.0), ("offset=-90.5", -90.5), ("offset=0", 0.0)]
        for query, expected in cases:
            with self.subTest(query=query):
                self.assertEqual(control.clock_offset_from_query(query), expected)

    def test_alert_changes(self) -> None:
        cases = [
            ("", AlertChange()),
            ("minutes=10", AlertChange(minutes=10)),
            ("minutes=-3&actual=%2B0.3%25", AlertChange(minutes=-3, actual="+0.3%")),
            ("actual=", AlertChange(actual="")),
            ("actual", AlertChange(actual="")),
            ("actual=1.2%E5%85%86", AlertChange(actual="1.2兆")),
        ]
        for query, expected in cases:
            with self.subTest(query=query):
                self.assertEqual(control.alert_change_from_query(query), expected)

    def test_bad_queries(self) -> None:
        cases = [  # parser, query
            (control.faults_from_query, "stall=x"),
            (control.faults_from_query, "bogus"),
            (control.faults_from_query, "stall=1&stall=2"),
            (control.clock_offset_from_query, "offset=x"),
            (control.clock_offset_from_query, "offset=nan"),
            (control.clock_offset_from_query, "offset=1e12"),
            (control.clock_offset_from_query, "offset"),
            (control.clock_offset_from_query, "shift=5"),
            (control.alert_change_from_query, "minutes=1.5"),
            (control.alert_change_from_query, "minutes=99999999"),
            (control.alert_change_from_query, "hours=1"),
            (control.alert_change_from_query, "actual=1%23%232"),  # the feed's separator
            (control.alert_change_from_query, "actual=1%0D%0A2"),
            (control.alert_change_from_query, "actual=" + "9" * 21),
            (control.alert_change_from_query, "actual=%F0%9F%98%80"),  # not in Shift-JIS
        ]
        for parse, query in cases:
            with self.subTest(parser=parse.__name__, query=query):
                with self.assertRaises(ValueError):
                    parse(query)


class AlertReleaseTest(unittest.TestCase):
    """The movable alert release, read in Tokyo time as the feed is written."""

    def setUp(self) -> None:
        self._saved_tz = os.environ.get("TZ")
        os.environ["TZ"] = "Asia/Tokyo"
        time.tzset()
        self.start = 1_800_000_000  # 2027-01-15 17:00 in Tokyo, a Friday
        self.feed = indicators.IndicatorFeed(dt.date(2027, 1, 15), self.start)

    def tearDown(self) -> None:
        if self._saved_tz is None:
            os.environ.pop("TZ", None)
        else:
            os.environ["TZ"] = self._saved_tz
        time.tzset()

    def lines(self, now: float) -> list[list[str]]:
        text = self.feed.render(now).decode("cp932")
        return [line.split("##") for line in text.split("\r\n") if line]

    def alert_lines(self, now: float) -> list[list[str]]:
        return [f for f in self.lines(now) if f[3].startswith("米・FRB議長緊急会見")]

    def test_moved_under_the_same_title_and_country_and_kept_in_order(self) -> None:
        before = self.alert_lines(self.start)
        count = len(self.lines(self.start))
        self.assertEqual([f[:4] for f in before],
                         [["2027/01/15", "17:03", "10", "米・FRB議長緊急会見(1/15 17:03)"]])
        for minutes, clock in ((90, "18:33"), (-100, "16:53"), (0, "16:53")):
            with self.subTest(minutes=minutes):
                moved = self.feed.change_alert(minutes=minutes)
                self.assertEqual(moved.ts, timeutil.local_instant(
                    dt.datetime(2027, 1, 15, *map(int, clock.split(":")))))
                lines = self.lines(self.start)
                alert = [f for f in lines if f[3] == before[0][3]]
                self.assertEqual(len(alert), 1)
                self.assertEqual((alert[0][1], alert[0][2]), (clock, "10"))
                stamps = [f[0] + f[1] for f in lines]
                self.assertEqual(stamps, sorted(stamps))
                self.assertEqual(len(lines), count)

    def test_actual_shows_at_once_and_can_be_taken_back(self) -> None:
        before_release = self.start
        self.assertEqual(self.alert_lines(before_release)[0][5], "")
        self.feed.change_alert(actual="+0.3%")
        self.assertEqual(self.alert_lines(before_release)[0][5], "+0.3%")
        self.feed.change_alert(minutes=30)
        self.assertEqual(self.alert_lines(before_release)[0][5], "+0.3%", "a move keeps it")
        self.feed.change_alert(actual="")
        self.assertEqual(self.alert_lines(self.start + 86400)[0][5], "")


class BodyShapingTest(unittest.TestCase):
    def test_insert_nul(self) -> None:
        cases = [  # body, expected
            (b"", b"\0"),
            (b"3100", b"31\x0000"),
            (b"a\r\nb\r\nc\r\nd\r\n", b"a\r\nb\r\n\x00c\r\nd\r\n"),
            (b"line one\nrest of it without end", b"line one\n\x00rest of it without end"),
            (b"x" * 10 + b"\n", b"x" * 5 + b"\0" + b"x" * 5 + b"\n"),
        ]
        for body, expected in cases:
            with self.subTest(body=body):
                self.assertEqual(faults.insert_nul(body), expected)

    def test_padding_is_exact_and_streamed(self) -> None:
        for size in (0, 1, 63, 64, 65, 65536, 65537, 300001):
            with self.subTest(size=size):
                chunks = list(faults.padding_chunks(size))
                self.assertEqual(sum(map(len, chunks)), size)
                self.assertTrue(all(0 < len(c) <= 65536 for c in chunks))
                data = b"".join(chunks)
                self.assertTrue(data.isascii())
                lines = data.split(b"\n")
                self.assertTrue(all(len(line) == 63 for line in lines[:-1]))
                if len(lines) > 2:
                    self.assertEqual(lines[1][:10], b"0000000002")

    def test_take_bytes(self) -> None:
        chunks = [b"abc", b"defg", b"h"]
        for count, expected in ((0, b""), (2, b"ab"), (3, b"abc"), (5, b"abcde"), (99, b"abcdefgh")):
            with self.subTest(count=count):
                self.assertEqual(b"".join(server.take_bytes(chunks, count)), expected)


class CalendarRulesTest(unittest.TestCase):
    def test_nth_weekday(self) -> None:
        cases = [  # year, month, n, weekday, expected day
            (2026, 12, 1, rules.FRI, 4), (2026, 12, 3, rules.WED, 16), (2027, 1, 1, rules.FRI, 1),
            (2026, 12, -1, rules.FRI, 25), (2026, 11, -1, rules.MON, 30), (2026, 2, 4, rules.SAT, 28),
        ]
        for year, month, n, weekday, day in cases:
            with self.subTest(year=year, month=month, n=n):
                self.assertEqual(rules.nth_weekday(year, month, n, weekday),
                                 dt.date(year, month, day))

    def test_day_of_month_moves_off_weekends(self) -> None:
        cases = [  # day in Dec 2026, weekend allowed, expected day
            (12, False, 11), (13, False, 14), (15, False, 15), (31, False, 31), (12, True, 12),
        ]
        for day, weekend_ok, expected in cases:
            with self.subTest(day=day, weekend_ok=weekend_ok):
                rule = rules.Monthly(day=day, weekend_ok=weekend_ok)
                self.assertEqual(rule.release_date(2026, 12), dt.date(2026, 12, expected))
        self.assertEqual(rules.Monthly(day=31).release_date(2026, 11), dt.date(2026, 11, 30))

    def test_period_labels(self) -> None:
        cases = [
            (rules.month_label(1), 2027, 1, "(12月)"),
            (rules.month_label(2), 2026, 12, "(10月)"),
            (rules.month_label(-1), 2026, 12, "(1月)"),
            (rules.month_label(1, "開催分"), 2026, 12, "(11月開催分)"),
            (rules.quarter_label(), 2026, 12, "(7-9月期)"),
            (rules.quarter_label(), 2027, 1, "(10-12月期)"),
            (rules.us_gdp_label, 2027, 1, "(10-12月期・速報値)"),
            (rules.us_gdp_label, 2026, 12, "(7-9月期・確定値)"),
            (rules.survey_label, 2026, 12, "(12月調査)"),
        ]
        for label, year, month, text in cases:
            with self.subTest(text=text):
                self.assertEqual(label(year, month).label, text)
        self.assertEqual(rules.month_label(1)(2027, 1).previous_index,
                         rules.month_label(1)(2026, 12).index)

    def test_weekly_reports_the_week_to_the_saturday_before(self) -> None:
        found = list(rules.Weekly(rules.THU).releases(dt.date(2026, 12, 1), dt.date(2026, 12, 20)))
        self.assertEqual([day for day, _ in found],
                         [dt.date(2026, 12, 3), dt.date(2026, 12, 10), dt.date(2026, 12, 17)])
        self.assertEqual([p.label for _, p in found], ["(11/28終了週)", "(12/5終了週)", "(12/12終了週)"])
        self.assertEqual(found[1][1].previous_index, found[0][1].index)


class CommandLineTest(unittest.TestCase):
    def test_fault_switches(self) -> None:
        cases = [
            ([], Faults()),
            (["--reject-absolute"], Faults(reject_absolute=True)),
            (["--status", "HTTP/1.1 204 No Content"], Faults(status="HTTP/1.1 204 No Content")),
            (["--stall", "4"], Faults(stall=4.0)),
            (["--nul-body"], Faults(nul_body=True)),
            (["--reset-body"], Faults(reset_body=True)),
            (["--huge-body", "123456"], Faults(huge_body=123456)),
            (["--trickle", "0.5"], Faults(trickle=0.5)),
            (["--stall-after-head", "3"], Faults(stall_after_head=3.0)),
            (["--nul-body", "--stall", "1"], Faults(nul_body=True, stall=1.0)),
        ]
        for argv, expected in cases:
            with self.subTest(argv=argv):
                self.assertEqual(server.parse_args(argv).faults, expected)

    def test_defaults(self) -> None:
        args = server.parse_args([])
        self.assertEqual((args.port, args.host, args.version, args.live, args.clock_offset),
                         (8787, "127.0.0.1", 3100, False, 0.0))
        self.assertEqual(server.parse_args(["--clock-offset", "-90"]).clock_offset, -90.0)

    def test_bad_arguments(self) -> None:
        for argv in (["--stall", "x"], ["--huge-body", "-1"], ["--status", ""],
                     ["--data", "/nonexistent/folder"], ["--live-interval", "0"], ["--port", "x"],
                     ["--clock-offset", "x"], ["--clock-offset", "inf"]):
            with self.subTest(argv=argv):
                with self.assertRaises(SystemExit), _quiet_stderr():
                    server.parse_args(argv)


class _quiet_stderr:
    def __enter__(self) -> None:
        import io
        import sys
        self._saved, sys.stderr = sys.stderr, io.StringIO()

    def __exit__(self, *exc: object) -> None:
        import sys
        sys.stderr = self._saved


if __name__ == "__main__":
    unittest.main()
