"""The soak's judgement on made-up runs: reading the sampler's CSV, the fault timeline, the
flatness rule per series (leaks fail, noise and warm-up do not), unanswered probes and open
dialogs, the report, the plot, and the driver's schedule of server changes.

    python3 -m unittest discover -s tests/soak
"""
from __future__ import annotations

import math
import os
import shutil
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench" / "win"))

import soak_analysis as analysis  # noqa: E402
import soak_driver as driver  # noqa: E402
from soak_analysis import MIB, FaultSwitch, Sample, Samples  # noqa: E402

START = 1_800_000_000
NOISE = (0, 2, -1, 3, -2, 1, -3, 2, 0, -1, 1)  # what a sample catches in flight


def run(minutes: int, private: callable = lambda m: 80 * MIB, handles: callable = lambda m: 300,
        gdi: callable = lambda m: 120, user: callable = lambda m: 12, answer_ms: int = 3,
        step_minutes: float = 1) -> list[Sample]:
    """One sample per step: each series a function of the minute (rounded to whole counts)."""
    rows = []
    for index in range(int(minutes / step_minutes) + 1):
        minute = index * step_minutes
        counts = {"private_bytes": private(minute), "handles": handles(minute),
                  "gdi_objects": gdi(minute), "user_objects": user(minute)}
        rows.append(Sample(START + round(minute * 60), round(minute * 60),
                           {k: None if v is None else round(v) for k, v in counts.items()},
                           answer_ms, 0))
    return rows


def noisy(base: float, amplitude: float = 1) -> callable:
    return lambda m: base + amplitude * NOISE[int(m) % len(NOISE)]


class ReadSamplesTest(unittest.TestCase):
    def test_sources_header_rows_and_missing_counts(self) -> None:
        text = ("# source private_bytes: PROCESS_MEMORY_COUNTERS_EX.PrivateUsage\n"
                "# source handles: process list HandleCount\n"
                "time,elapsed_s,private_bytes,handles,gdi_objects,user_objects,answer_ms,dialogs\n"
                "1800000000,0,52428800,310,,9,4,0\n"
                "# source gdi_objects: GDI handle table\n"
                "# source handles: process list HandleCount\n"
                "1800000060,60,52432896,312,140,9,-1,1\n")
        samples = analysis.read_samples(text)
        self.assertEqual(samples.sources, {
            "private_bytes": ["PROCESS_MEMORY_COUNTERS_EX.PrivateUsage"],
            "handles": ["process list HandleCount"], "gdi_objects": ["GDI handle table"]})
        self.assertEqual(samples.rows, [
            Sample(1800000000, 0, {"private_bytes": 52428800, "handles": 310,
                                   "gdi_objects": None, "user_objects": 9}, 4, 0),
            Sample(1800000060, 60, {"private_bytes": 52432896, "handles": 312,
                                    "gdi_objects": 140, "user_objects": 9}, -1, 1)])
        self.assertEqual(analysis.read_samples("").rows, [])


class FaultTimelineTest(unittest.TestCase):
    def test_state_in_force_at_each_time(self) -> None:
        timeline = analysis.read_fault_timeline(
            "time,state\n1800000000.0,none\n1800000120.5,stall\n1800000240.0,status-500\n")
        cases = [(START - 1, "none"), (START, "none"), (START + 120, "none"),
                 (START + 120.5, "stall"), (START + 239, "stall"), (START + 9999, "status-500")]
        for at, state in cases:
            with self.subTest(at=at):
                self.assertEqual(analysis.fault_state_at(timeline, at), state)

    def test_bands_cover_the_run(self) -> None:
        rows = run(10)
        timeline = [FaultSwitch(START, "none"), FaultSwitch(START + 120, "stall"),
                    FaultSwitch(START + 240, "trickle"), FaultSwitch(START + 900, "none")]
        self.assertEqual(analysis.fault_bands(rows, timeline),
                         [(0, 2, "none"), (2, 4, "stall"), (4, 10, "trickle")])


class FitTest(unittest.TestCase):
    def test_least_squares_line(self) -> None:
        cases = [  # xs, ys, slope, intercept, the slope's standard error
            ([0, 1, 2, 3], [5, 7, 9, 11], 2, 5, 0),
            ([1, 2, 3], [4, 4, 4], 0, 4, 0),
            ([0, 1, 2, 3], [0, 2, 0, 2], 0.4, 0.4, math.sqrt(3.2 / 2 / 5)),
            ([0, 1, 2], [0, 2, 1], 0.5, 0.5, math.sqrt(1.5 / 2)),
            ([2, 2, 2], [1, 2, 3], 0, 2, 0),
        ]
        for xs, ys, slope, intercept, error in cases:
            with self.subTest(ys=ys):
                line = analysis.fit_line(xs, ys)
                self.assertAlmostEqual(line.slope, slope)
                self.assertAlmostEqual(line.intercept, intercept)
                self.assertAlmostEqual(line.slope_error, error)


class FlatnessTest(unittest.TestCase):
    def verdicts(self, rows: list[Sample], minutes: float) -> dict[str, analysis.Verdict]:
        return {v.series: v for v in analysis.judge_run(Samples(rows), 2, minutes)}

    def test_series_that_pass_and_fail(self) -> None:
        cases = [  # name, minutes, series, its values by minute, passes
            ("noisy handles", 10, "handles", noisy(300, 3), True),
            ("handles leaking one per 10 s poll", 10, "handles", lambda m: 300 + 6 * m, False),
            ("a GDI object every 3 minutes", 10, "gdi_objects", lambda m: 120 + m / 3, True),
            ("a GDI object per minute", 10, "gdi_objects", lambda m: 120 + m, False),
            ("windows steady", 10, "user_objects", noisy(12), True),
            ("a window per minute", 10, "user_objects", lambda m: 12 + m, False),
            ("half a MiB on 80 MiB", 10, "private_bytes", lambda m: 80 * MIB + m * MIB / 20, True),
            ("8 MiB on 80 MiB", 10, "private_bytes", lambda m: 80 * MIB + m * 0.8 * MIB, False),
            ("1.5 MiB on 10 MiB", 10, "private_bytes", lambda m: 10 * MIB + m * 0.15 * MIB,
             False),
            ("heap settling: falls", 10, "private_bytes", lambda m: 90 * MIB - m * MIB, True),
            # Samples scattering by 1.5 MiB: the last two high by chance tilt the line by more
            # than the allowance, but not by more than its uncertainty.
            ("scatter", 10, "private_bytes",
             lambda m: 21 * MIB + (1.5 * MIB if m >= 9 else 0) - (m % 2) * MIB, True),
            ("a leak through the scatter", 10, "private_bytes",
             lambda m: 21 * MIB + m * 0.6 * MIB - (m % 2) * MIB, False),
            # A day: a handle per indicator download (every 15 min) is 96, over the 48 allowed.
            ("handle per download, a day", 1440, "handles", lambda m: 300 + m // 15, False),
            ("noise, a day", 1440, "handles", noisy(300, 3), True),
        ]
        for name, minutes, series, values, passes in cases:
            with self.subTest(name):
                step = 1 if minutes <= 60 else 5
                verdict = self.verdicts(run(minutes, step_minutes=step, **{
                    {"private_bytes": "private", "handles": "handles", "gdi_objects": "gdi",
                     "user_objects": "user"}[series]: values}), minutes)[series]
                self.assertEqual(verdict.passed, passes, verdict.text)
                self.assertIn("flat" if passes else "GROWS", verdict.text)

    def test_warm_up_is_left_out(self) -> None:
        # The first downloads fill the stores: a big rise in the first two minutes, then flat.
        rows = run(10, private=lambda m: (40 + 30 * min(m, 2) / 2) * MIB,
                   gdi=lambda m: 60 if m < 2 else 120)
        verdicts = self.verdicts(rows, 10)
        self.assertTrue(verdicts["private_bytes"].passed, verdicts["private_bytes"].text)
        self.assertTrue(verdicts["gdi_objects"].passed, verdicts["gdi_objects"].text)

    def test_missing_counts_are_left_out_and_too_few_fail(self) -> None:
        rows = run(10, gdi=lambda m: None if m % 2 else 120, user=lambda m: None if m > 3 else 9)
        verdicts = self.verdicts(rows, 10)
        self.assertTrue(verdicts["gdi_objects"].passed, verdicts["gdi_objects"].text)
        self.assertFalse(verdicts["user_objects"].passed)
        self.assertIn("too few", verdicts["user_objects"].text)

    def test_fitted_line_is_given_for_the_plot(self) -> None:
        verdict = self.verdicts(run(10, handles=lambda m: 300 + 6 * m), 10)["handles"]
        self.assertAlmostEqual(verdict.slope_per_hour, 360)
        self.assertAlmostEqual(verdict.intercept, 300)

    def test_unanswered_probe_and_open_dialog_fail(self) -> None:
        rows = run(10)
        self.assertTrue(self.verdicts(rows, 10)["answers"].passed)
        self.assertTrue(self.verdicts(rows, 10)["dialogs"].passed)
        rows[7] = Sample(rows[7].time, rows[7].elapsed_s, rows[7].counts, analysis.NO_ANSWER, 1)
        verdicts = self.verdicts(rows, 10)
        self.assertFalse(verdicts["answers"].passed)
        self.assertIn("minute 7", verdicts["answers"].text)
        self.assertFalse(verdicts["dialogs"].passed)
        self.assertIn("minute 7", verdicts["dialogs"].text)
        self.assertFalse(self.verdicts([], 10)["answers"].passed)


class ReportTest(unittest.TestCase):
    def setUp(self) -> None:
        self.rows = run(3, handles=lambda m: 300 + m, gdi=lambda m: None if m == 1 else 120)
        self.rows[2] = Sample(self.rows[2].time, 120, self.rows[2].counts, analysis.NO_ANSWER, 0)
        self.timeline = [FaultSwitch(START, "none"), FaultSwitch(START + 90, "stall")]
        self.samples = Samples(self.rows, {"gdi_objects": ["GDI handle table of the process"],
                                           "user_objects": ["windows of the process"]})
        self.verdicts = analysis.judge_run(self.samples, 1, 3)

    def test_table(self) -> None:
        self.assertEqual(analysis.table(self.rows, self.timeline)[2:], [
            "| 0 | 80.00 | 300 | 120 | 12 | 3 | 0 | none |",
            "| 1 | 80.00 | 301 | - | 12 | 3 | 0 | none |",
            "| 2 | 80.00 | 302 | 120 | 12 | none | 0 | stall |",
            "| 3 | 80.00 | 303 | 120 | 12 | 3 | 0 | stall |"])

    def test_report_names_the_sources_and_the_wine_fallback(self) -> None:
        text = analysis.report_text(self.samples, self.timeline, self.verdicts, 1, "A run")
        self.assertIn("- GDI: GDI handle table of the process\n"
                      "  (GetGuiResources(GR_GDIOBJECTS) answered 0 for the gadget's process, "
                      "as it does under Wine)", text)
        self.assertIn("- private MiB: not sampled\n- handles", text)
        self.assertIn("answers: NONE within 5 s at minute 2", text)
        windows = Samples(self.rows, {"gdi_objects": ["GetGuiResources(GR_GDIOBJECTS)"]})
        self.assertNotIn("answered 0", analysis.report_text(windows, self.timeline,
                                                            self.verdicts, 1, "A run"))

    def test_every_nth_keeps_the_last(self) -> None:
        rows = run(100)
        picked = analysis.every_nth(rows, 25)
        self.assertLessEqual(len(picked), 26)
        self.assertEqual((picked[0], picked[-1]), (rows[0], rows[-1]))
        self.assertEqual(analysis.every_nth(rows[:5], 25), rows[:5])

    @unittest.skipIf(shutil.which("gnuplot") is None, "gnuplot is not installed")
    def test_plot_is_a_png(self) -> None:
        with tempfile.TemporaryDirectory() as folder:
            said = analysis.draw_plot(Path(folder), self.samples, self.timeline, self.verdicts,
                                      1, "A run")
            self.assertEqual(said, f"plot: {Path(folder) / 'soak.png'}")
            self.assertEqual((Path(folder) / "soak.png").read_bytes()[:8], b"\x89PNG\r\n\x1a\n")


class FakeServer:
    """Records control requests; the alert release lies at a fixed time."""

    def __init__(self, alert_at: float) -> None:
        self.alert_at = alert_at
        self.requests: list[str] = []

    def control(self, target: str) -> str:
        self.requests.append(target)
        stamp = time.strftime("%Y/%m/%d##%H:%M", time.localtime(self.alert_at))
        return f"alert {stamp}##10##米・FRB議長緊急会見(1/15 17:03)##1####5"


class ScheduleTest(unittest.TestCase):
    def setUp(self) -> None:
        self._saved_tz = os.environ.get("TZ")
        os.environ["TZ"] = "Asia/Tokyo"
        time.tzset()

    def tearDown(self) -> None:
        if self._saved_tz is None:
            os.environ.pop("TZ", None)
        else:
            os.environ["TZ"] = self._saved_tz
        time.tzset()

    def events(self, minutes: int, server: FakeServer) -> tuple[list[driver.Event], Path]:
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        timeline = Path(folder.name, "faults.csv")
        timeline.write_text("time,state\n")
        args = driver.parse_args(["--sampler", "s", "--program-dir", "p", "--wine-root", "w",
                                  "--report", "r", "--minutes", str(minutes)])
        return driver.schedule(server, args, timeline), timeline

    def test_faults_cycle_every_two_minutes(self) -> None:
        server = FakeServer(START)
        events, timeline = self.events(10, server)
        self.assertEqual([e.at_s for e in events], [0, 120, 240, 360, 480])
        for event in events:
            event.what()
        self.assertEqual(server.requests, [
            "faults", "faults?stall=30",
            "faults?status=HTTP%2F1.1%20500%20Internal%20Server%20Error", "faults?trickle=10",
            "faults"])
        states = [s.state for s in analysis.read_fault_timeline(timeline.read_text())]
        self.assertEqual(states, ["none", "stall", "status-500", "trickle", "none"])

    def test_alert_moves_ahead_and_gets_its_result(self) -> None:
        server = FakeServer(alert_at=time.time() - 3600)
        events, _ = self.events(65, server)
        alert_events = [e for e in events if e.what.func is not driver.switch_faults]
        self.assertEqual([e.at_s for e in alert_events], [1800, 1800 + 22 * 60, 3600])
        alert_events[0].what()
        moved = int(server.requests[-1].split("minutes=")[1].split("&")[0])
        self.assertEqual(server.requests[-1], f"alert?minutes={moved}&actual=")
        self.assertTrue(80 <= moved <= 81, moved)  # an hour back to 20 minutes ahead
        alert_events[1].what()
        self.assertEqual(server.requests[-1], "alert?actual=-0.1%25")

    def test_alert_time_read_from_the_answer(self) -> None:
        answer = "alert 2027/01/15##17:03##10##米・FRB議長緊急会見(1/15 17:03)##1####5"
        self.assertEqual(driver.alert_release_time(answer), START + 180)
        self.assertTrue(math.isclose(driver.alert_release_time(
            FakeServer(START + 600).control("alert")), START + 600))


if __name__ == "__main__":
    unittest.main()
