#!/usr/bin/env python3
"""A soak run of the gadget: the real Ticklark.exe under Wine, left running against the sample
data server in live mode while the server's faults switch on and off in a cycle, sampled every
minute by tkl_soak_sampler.exe; then the flatness check and the report (bench/win/
soak_analysis.py). Exit status 0 when every check passed.

    soak_driver.py --sampler EXE --program-dir DIR --wine-root DIR --report DIR [--minutes N]

Without a display it runs itself on a virtual one. The programs run in a Wine desktop with a
prefix and wineserver of their own (TKL_WINE_ISOLATE=soak), so the run can go on beside other
Wine tests of the same tree.
"""
from __future__ import annotations

import argparse
import http.client
import math
import os
import signal
import subprocess
import sys
import time
from dataclasses import dataclass
from functools import partial
from pathlib import Path
from typing import Callable
from urllib.parse import quote

import soak_analysis as analysis

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
SERVER_SCRIPT = ROOT / "tools" / "sample_server" / "ctest_server.sh"
WINE_RUN = ROOT / "cmake" / "wine-run.sh"
WINE_ISOLATE = "soak"
WINE_DESKTOP = "1280x1024"
SCREEN = "-screen 0 1280x1024x24"

# Each state for --fault-minutes, over and over: first a working server, so that the start-up
# downloads fill the stores, then one that stalls every request longer than the gadget waits,
# one that answers an error page, and one that sends a byte at a time.
FAULT_CYCLE = (
    ("none", ""),
    ("stall", "stall=30"),
    ("status-500", "status=HTTP%2F1.1%20500%20Internal%20Server%20Error"),
    ("trickle", "trickle=10"),
)
# Every half hour the alert release moves to 20 minutes ahead (the next import of the feed brings
# a new countdown), and its result arrives 2 minutes after its time.
ALERT_PERIOD_MINUTES = 30
ALERT_LEAD_MINUTES = 20
ACTUAL_AFTER_MINUTES = 2
ACTUAL_VALUES = ("+0.25%", "-0.1%", "0.0%")
FIRST_SAMPLE_LIMIT_S = 300  # a fresh Wine prefix is made first
WINESERVER_LIMIT_S = 60


def parse_args(argv: list[str]) -> argparse.Namespace:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sampler", type=Path, required=True, help="tkl_soak_sampler.exe")
    parser.add_argument("--program-dir", type=Path, required=True,
                        help="the built program folder (Ticklark.exe and what is beside it)")
    parser.add_argument("--wine-root", type=Path, required=True,
                        help="where cmake/wine-run.sh keeps the build's Wine prefixes")
    parser.add_argument("--report", type=Path, required=True, help="folder for the report")
    parser.add_argument("--minutes", type=int, default=10, help="length of the run (10)")
    parser.add_argument("--warm-up-minutes", type=float, default=2,
                        help="left out of the flatness fits (2)")
    parser.add_argument("--fault-minutes", type=float, default=2,
                        help="how long each fault state lasts (2)")
    parser.add_argument("--sample-seconds", type=int, default=60, help="sampling period (60)")
    parser.add_argument("--live-seconds", type=int, default=20,
                        help="period of the server's live changes (20)")
    parser.add_argument("--poll-seconds", type=int, default=10,
                        help="the gadget's update poll period (10)")
    args = parser.parse_args(argv)
    for name in ("sampler", "program_dir", "wine_root", "report"):  # Wine needs them whole
        setattr(args, name, getattr(args, name).resolve())
    if args.minutes < 1 or args.warm_up_minutes >= args.minutes:
        parser.error("--minutes must be at least 1 and longer than the warm-up")
    return args


class SampleServer:
    """The sample server on a free loopback port (tools/sample_server/ctest_server.sh)."""

    def __init__(self, state: Path, live_seconds: int) -> None:
        self.state = state
        subprocess.run(["bash", str(SERVER_SCRIPT), "start", str(state), "--live",
                        "--live-interval", str(live_seconds)], check=True)
        self.port = int(state.read_text().split()[1])
        self.base_url = f"http://127.0.0.1:{self.port}/sv_ticklark/websys/"

    def control(self, target: str) -> str:
        """A control request (directly: no proxy may stand between); its answer line."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            connection.request("GET", "/_control/" + target)
            reply = connection.getresponse()
            text = reply.read().decode("utf-8").strip()
        finally:
            connection.close()
        if reply.status != 200:
            raise RuntimeError(f"/_control/{target}: {reply.status} {text}")
        return text

    def stop(self) -> None:
        subprocess.run(["bash", str(SERVER_SCRIPT), "stop", str(self.state)], check=False)


@dataclass(frozen=True)
class Event:
    at_s: float  # seconds after the first sample
    what: Callable[[], str]  # does it; what the server answered


def alert_release_time(answer: str) -> float:
    """The instant of the alert release in a /_control/alert answer ("alert DATE##HH:MM##...")."""
    date, clock = answer.split(" ", 1)[1].split("##")[:2]
    return time.mktime(time.strptime(f"{date} {clock}", "%Y/%m/%d %H:%M"))


def move_alert_ahead(server: SampleServer) -> str:
    current = alert_release_time(server.control("alert"))
    wanted = math.ceil((time.time() + ALERT_LEAD_MINUTES * 60) / 60) * 60
    return server.control(f"alert?minutes={round((wanted - current) / 60)}&actual=")


def switch_faults(server: SampleServer, timeline: Path, state: str, query: str) -> str:
    """Switches the server's faults and notes the time in the fault timeline."""
    answer = server.control(f"faults?{query}" if query else "faults")
    with timeline.open("a", encoding="utf-8") as out:
        out.write(f"{time.time():.1f},{state}\n")
    return answer


def schedule(server: SampleServer, args: argparse.Namespace, timeline: Path) -> list[Event]:
    run_s = args.minutes * 60
    fault_s = args.fault_minutes * 60
    events = []
    for number in range(math.ceil(run_s / fault_s)):
        state, query = FAULT_CYCLE[number % len(FAULT_CYCLE)]
        events.append(Event(number * fault_s,
                            partial(switch_faults, server, timeline, state, query)))
    alert_s = ALERT_PERIOD_MINUTES * 60
    for number in range(1, math.ceil(run_s / alert_s)):
        actual = quote(ACTUAL_VALUES[number % len(ACTUAL_VALUES)], safe="")
        events.append(Event(number * alert_s, partial(move_alert_ahead, server)))
        events.append(Event(number * alert_s + (ALERT_LEAD_MINUTES + ACTUAL_AFTER_MINUTES) * 60,
                            partial(server.control, f"alert?actual={actual}")))
    return sorted((e for e in events if e.at_s < run_s), key=lambda e: e.at_s)


def wait_for_first_sample(sampler: subprocess.Popen, csv: Path) -> bool:
    deadline = time.monotonic() + FIRST_SAMPLE_LIMIT_S
    while time.monotonic() < deadline and sampler.poll() is None:
        if csv.exists() and analysis.read_samples(csv.read_text(encoding="utf-8")).rows:
            return True
        time.sleep(0.5)
    return False


def run_events(sampler: subprocess.Popen, events: list[Event], log: Path) -> None:
    began = time.monotonic()
    with log.open("w", encoding="utf-8") as out:
        for event in events:
            try:
                sampler.wait(timeout=max(0.0, began + event.at_s - time.monotonic()))
                return  # the run is over
            except subprocess.TimeoutExpired:
                pass
            out.write(f"{time.strftime('%Y-%m-%d %H:%M:%S')} {event.what()}\n")
            out.flush()


def wine_prefix(wine_root: Path) -> Path:
    """The prefix cmake/wine-run.sh makes for this zone, a desktop and the soak's own name."""
    return wine_root / f"prefix-{os.environ['TZ'].replace('/', '_')}-desktop-{WINE_ISOLATE}"


def end_wine(wine_root: Path, patient: bool) -> None:
    """Waits for the prefix's Wine processes to end when the sampler ended by itself; programs
    still there after a while (a crashed one leaves a debugger waiting for ever), or at once
    when the run was cut short, are ended."""
    env = dict(os.environ, WINEPREFIX=str(wine_prefix(wine_root)))
    try:
        if patient:
            subprocess.run(["wineserver", "-w"], env=env, timeout=WINESERVER_LIMIT_S, check=False)
            return
    except subprocess.TimeoutExpired:
        pass
    subprocess.run(["wineserver", "-k"], env=env, check=False)


def soak(args: argparse.Namespace) -> int:
    report = args.report
    report.mkdir(parents=True, exist_ok=True)
    for old in report.iterdir():
        if old.is_file():
            old.unlink()
    csv, timeline = report / "samples.csv", report / "faults.csv"
    timeline.write_text("time,state\n", encoding="utf-8")
    server = SampleServer(report / "server.state", args.live_seconds)
    env = dict(os.environ, TKL_WINE_ISOLATE=WINE_ISOLATE, TKL_WINE_DESKTOP=WINE_DESKTOP)
    sampler_status = None
    try:
        with (report / "sampler.log").open("wb") as sampler_log:
            sampler = subprocess.Popen(
                [str(WINE_RUN), str(args.wine_root), str(args.sampler), "--program-dir",
                 str(args.program_dir), "--server", server.base_url, "--csv", str(csv),
                 "--minutes", str(args.minutes), "--interval-seconds", str(args.sample_seconds),
                 "--poll-seconds", str(args.poll_seconds)],
                stdout=sampler_log, stderr=subprocess.STDOUT, env=env)
            try:
                if wait_for_first_sample(sampler, csv):
                    run_events(sampler, schedule(server, args, timeline),
                               report / "controls.log")
                sampler_status = sampler.wait()
            finally:
                if sampler.poll() is None:
                    sampler.terminate()
                    sampler.wait()
    finally:
        server.stop()
        end_wine(args.wine_root, patient=sampler_status is not None)
    return judge(args, sampler_status)


def judge(args: argparse.Namespace, sampler_status: int | None) -> int:
    report = args.report
    csv = report / "samples.csv"
    samples = analysis.read_samples(csv.read_text(encoding="utf-8") if csv.exists() else "")
    timeline = analysis.read_fault_timeline((report / "faults.csv").read_text(encoding="utf-8"))
    ran_through = sampler_status == 0
    verdicts = [analysis.Verdict("sampler", ran_through, "sampler: the gadget ran the whole time "
                                 "and closed when asked" if ran_through else
                                 f"sampler: exit status {sampler_status} (see sampler.log)")]
    verdicts += analysis.judge_run(samples, args.warm_up_minutes, args.minutes)
    title = f"Ticklark soak, {args.minutes} minutes, {time.strftime('%Y-%m-%d %H:%M')}"
    plot = analysis.draw_plot(report, samples, timeline, verdicts, args.warm_up_minutes, title)
    text = analysis.report_text(samples, timeline, verdicts, args.warm_up_minutes, title)
    (report / "report.md").write_text(text + f"\n{plot}\n", encoding="utf-8")

    print("\n".join(analysis.table(analysis.every_nth(samples.rows, 25), timeline)))
    print("\n".join(v.text for v in verdicts))
    print(plot)
    print(f"report: {report / 'report.md'}")
    passed = all(v.passed for v in verdicts)
    print("soak: " + ("passed" if passed else "FAILED"))
    return 0 if passed else 1


def main() -> int:
    args = parse_args(sys.argv[1:])
    if not os.environ.get("DISPLAY"):
        # One virtual display for the whole run: Wine's processes end before it goes.
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", SCREEN, sys.executable,
                               str(Path(__file__).resolve()), *sys.argv[1:]])
    # Stopped from outside (ctest's time-out): the server and Wine are still ended.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    # The server writes its feeds in local time and the gadget reads them in its own: one zone
    # for the server, the driver and Wine.
    os.environ.setdefault("TZ", "Asia/Tokyo")
    time.tzset()
    return soak(args)


if __name__ == "__main__":
    sys.exit(main())
