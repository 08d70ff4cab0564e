"""Judges and reports a soak run of the gadget: the sampler's CSV rows (bench/win/
soak_sampler_win.cpp), the fault timeline of the driver, a flatness check per series, a table and
a plot. Python 3 standard library; the plot is drawn by gnuplot when it is installed.

The flatness rule: the first minutes (the warm-up: the first downloads fill the stores and
caches) are left out, a least-squares line is fitted to each series over the rest, and the series
fails when that line's rise over the whole run, less twice its standard error, exceeds its
allowance:

    private bytes         max(1 MiB, 5 % of the fitted level where the fit begins)
    handles               max(10, 2 per hour of the run)
    GDI and USER objects  max(5, 2 per hour of the run)

The floors absorb what one sample catches in flight (a download's socket and thread, a paint's
objects); the standard error, what the samples scatter around the line (in a short run a few
samples high by chance tilt it); the hourly terms let a 24-hour run, whose fit is tight, find a
leak of one object per indicator download. Every sample must also find the gadget answering
within 5 s, and no dialog of it open.
"""
from __future__ import annotations

import bisect
import shutil
import subprocess
from dataclasses import dataclass, field
from pathlib import Path
from typing import Sequence

MIB = 1024 * 1024
SERIES = ("private_bytes", "handles", "gdi_objects", "user_objects")
LABELS = {"private_bytes": "private MiB", "handles": "handles", "gdi_objects": "GDI",
          "user_objects": "USER"}
NO_ANSWER = -1
# The system's own call for each count (the sampler's first source); under Wine each answers 0
# for another process and the sampler counts from what Wine keeps instead.
SYSTEM_SOURCES = {
    "private_bytes": "PROCESS_MEMORY_COUNTERS_EX.PrivateUsage",
    "handles": "GetProcessHandleCount",
    "gdi_objects": "GetGuiResources(GR_GDIOBJECTS)",
    "user_objects": "GetGuiResources(GR_USEROBJECTS)",
}


@dataclass(frozen=True)
class Allowance:
    floor: float
    share: float = 0.0  # of the fitted level where the fit begins
    per_hour: float = 0.0

    def allowed(self, level: float, run_hours: float) -> float:
        return max(self.floor, self.share * level, self.per_hour * run_hours)


ALLOWANCES = {
    "private_bytes": Allowance(floor=1 * MIB, share=0.05),
    "handles": Allowance(floor=10, per_hour=2),
    "gdi_objects": Allowance(floor=5, per_hour=2),
    "user_objects": Allowance(floor=5, per_hour=2),
}


@dataclass(frozen=True)
class Sample:
    time: int  # seconds since 1970
    elapsed_s: int
    counts: dict[str, int | None]
    answer_ms: int
    dialogs: int

    @property
    def minute(self) -> float:
        return self.elapsed_s / 60


@dataclass
class Samples:
    rows: list[Sample] = field(default_factory=list)
    sources: dict[str, list[str]] = field(default_factory=dict)  # per series, in order met


def read_samples(text: str) -> Samples:
    """The sampler's CSV: "# source SERIES: TEXT" lines, a header, then rows."""
    samples = Samples()
    header: list[str] | None = None
    for line in text.splitlines():
        if not line.strip():
            continue
        if line.startswith("# source "):
            series, _, source = line[len("# source "):].partition(": ")
            known = samples.sources.setdefault(series, [])
            if source not in known:
                known.append(source)
        elif header is None:
            header = line.split(",")
        else:
            values = dict(zip(header, line.split(",")))
            samples.rows.append(Sample(
                int(values["time"]), int(values["elapsed_s"]),
                {name: int(values[name]) if values[name] else None for name in SERIES},
                int(values["answer_ms"]), int(values["dialogs"])))
    return samples


@dataclass(frozen=True)
class FaultSwitch:
    time: float  # seconds since 1970
    state: str


def read_fault_timeline(text: str) -> list[FaultSwitch]:
    """The driver's "time,state" lines, oldest first."""
    switches = []
    for line in text.splitlines()[1:]:
        stamp, _, state = line.partition(",")
        switches.append(FaultSwitch(float(stamp), state))
    return switches


def fault_state_at(timeline: Sequence[FaultSwitch], time: float) -> str:
    """The state switched on last at or before `time` ("none" before the first switch)."""
    index = bisect.bisect_right([s.time for s in timeline], time)
    return timeline[index - 1].state if index else "none"


@dataclass(frozen=True)
class Line:
    slope: float
    intercept: float
    slope_error: float  # standard error of the slope


def fit_line(xs: Sequence[float], ys: Sequence[float]) -> Line:
    """Least squares: y = slope * x + intercept, with the slope's standard error (n > 2)."""
    n = len(xs)
    mean_x = sum(xs) / n
    mean_y = sum(ys) / n
    spread = sum((x - mean_x) ** 2 for x in xs)
    if spread == 0:
        return Line(0.0, mean_y, 0.0)
    slope = sum((x - mean_x) * (y - mean_y) for x, y in zip(xs, ys)) / spread
    intercept = mean_y - slope * mean_x
    residuals = sum((y - slope * x - intercept) ** 2 for x, y in zip(xs, ys))
    return Line(slope, intercept, (residuals / (n - 2) / spread) ** 0.5)


@dataclass(frozen=True)
class Verdict:
    series: str
    passed: bool
    text: str
    slope_per_hour: float | None = None
    intercept: float | None = None  # of the fit over hours since start


def judge_series(series: str, rows: Sequence[Sample], warm_up_minutes: float,
                 run_hours: float) -> Verdict:
    points = [(row.elapsed_s / 3600, row.counts[series]) for row in rows
              if row.minute >= warm_up_minutes and row.counts[series] is not None]
    label = LABELS[series]
    if len(points) < 3:
        return Verdict(series, False, f"{label}: {len(points)} samples after the warm-up, too "
                                      "few to fit a line")
    xs = [x for x, _ in points]
    line = fit_line(xs, [float(y) for _, y in points])
    allowance = ALLOWANCES[series].allowed(line.slope * xs[0] + line.intercept, run_hours)
    rise = line.slope * run_hours
    rise_error = line.slope_error * run_hours
    scale, unit = (MIB, " MiB") if series == "private_bytes" else (1, "")
    passed = rise - 2 * rise_error <= allowance
    text = (f"{label}: {'flat' if passed else 'GROWS'}, fitted rise over the run "
            f"{rise / scale:+.2f}{unit} (standard error {rise_error / scale:.2f}{unit}; "
            f"{line.slope / scale:+.2f}{unit} per hour), allowed {allowance / scale:.2f}{unit}")
    return Verdict(series, passed, text, line.slope, line.intercept)


def judge_answers(rows: Sequence[Sample]) -> Verdict:
    silent = [row for row in rows if row.answer_ms == NO_ANSWER]
    slowest = max((row.answer_ms for row in rows), default=0)
    if not rows:
        return Verdict("answers", False, "answers: no samples")
    if silent:
        minutes = ", ".join(f"{row.minute:.0f}" for row in silent)
        return Verdict("answers", False, f"answers: NONE within 5 s at minute {minutes}")
    return Verdict("answers", True, f"answers: every sample within 5 s (slowest {slowest} ms)")


def judge_dialogs(rows: Sequence[Sample]) -> Verdict:
    open_at = [row for row in rows if row.dialogs > 0]
    if open_at:
        minutes = ", ".join(f"{row.minute:.0f}" for row in open_at)
        return Verdict("dialogs", False, f"dialogs: a dialog of the gadget was open at minute "
                                         f"{minutes}")
    return Verdict("dialogs", True, "dialogs: none opened")


def judge_run(samples: Samples, warm_up_minutes: float, run_minutes: float) -> list[Verdict]:
    run_hours = run_minutes / 60
    verdicts = [judge_series(s, samples.rows, warm_up_minutes, run_hours) for s in SERIES]
    verdicts += [judge_answers(samples.rows), judge_dialogs(samples.rows)]
    return verdicts


def cell(series: str, value: int | None) -> str:
    if value is None:
        return "-"
    return f"{value / MIB:.2f}" if series == "private_bytes" else str(value)


def table(rows: Sequence[Sample], timeline: Sequence[FaultSwitch]) -> list[str]:
    lines = ["| minute | private MiB | handles | GDI | USER | answer ms | dialogs | faults |",
             "|---:|---:|---:|---:|---:|---:|---:|---|"]
    for row in rows:
        counts = " | ".join(cell(s, row.counts[s]) for s in SERIES)
        answer = "none" if row.answer_ms == NO_ANSWER else str(row.answer_ms)
        lines.append(f"| {row.minute:.0f} | {counts} | {answer} | {row.dialogs} | "
                     f"{fault_state_at(timeline, row.time)} |")
    return lines


def every_nth(rows: Sequence[Sample], most: int) -> list[Sample]:
    """At most `most` rows spread over the run, the last one always among them."""
    step = max(1, -(-len(rows) // most))
    picked = list(rows[::step])
    if rows and picked[-1] is not rows[-1]:
        picked.append(rows[-1])
    return picked


def report_text(samples: Samples, timeline: Sequence[FaultSwitch], verdicts: Sequence[Verdict],
                warm_up_minutes: float, title: str) -> str:
    lines = [f"# {title}", ""]
    lines += ["## Verdict", ""] + [f"- {v.text}" for v in verdicts] + [""]
    lines += [f"The fits leave out the first {warm_up_minutes:g} minutes (warm-up).", ""]
    lines += ["## Where the counts come from", ""]
    for series in SERIES:
        sources = samples.sources.get(series, [])
        lines.append(f"- {LABELS[series]}: {'; then '.join(sources) or 'not sampled'}")
        if sources and sources != [SYSTEM_SOURCES[series]]:
            lines.append(f"  ({SYSTEM_SOURCES[series]} answered 0 for the gadget's process, as "
                         "it does under Wine)")
    lines += ["", "## Samples", ""] + table(samples.rows, timeline) + [""]
    return "\n".join(lines)


# The plot: one panel per series against minutes, the fault states as coloured bands, the fitted
# lines dashed over the part of the run they were fitted to.
FAULT_COLOURS = {  # state: (colour, its name in the legend)
    "none": ("#ffffff", "white"), "stall": ("#f4a582", "orange"),
    "status-500": ("#92c5de", "blue"), "trickle": ("#b8e186", "green"),
}
OTHER_STATE_COLOUR = ("#dddddd", "grey")


def fault_bands(rows: Sequence[Sample], timeline: Sequence[FaultSwitch]) -> list[tuple]:
    """(first minute, last minute, state) of each stretch of one state over the run."""
    if not rows:
        return []
    start, end = rows[0], rows[-1]
    edges = [(start.minute, fault_state_at(timeline, start.time))]
    for switch in timeline:
        if start.time < switch.time <= end.time:
            edges.append(((switch.time - start.time) / 60 + start.minute, switch.state))
    return [(m, edges[i + 1][0] if i + 1 < len(edges) else end.minute, state)
            for i, (m, state) in enumerate(edges)]


def gnuplot_script(data: Path, picture: Path, rows: Sequence[Sample],
                   timeline: Sequence[FaultSwitch], verdicts: Sequence[Verdict],
                   warm_up_minutes: float, title: str) -> str:
    legend = ", ".join(f"{state} {name}" for state, (_, name) in FAULT_COLOURS.items())
    lines = [
        "set terminal pngcairo size 1200,1400 font 'DejaVu Sans,10'",
        f"set output '{picture}'",
        'set datafile separator "\\t"',  # double quotes: gnuplot reads escapes only there
        "set datafile missing '-'",
        f'set multiplot layout 4,1 title "{title}\\nfaults: {legend}"',
        "set grid",
        "set xlabel 'minutes'",
        "set key top left opaque",
    ]
    for number, (first, last, state) in enumerate(fault_bands(rows, timeline), start=1):
        colour = FAULT_COLOURS.get(state, OTHER_STATE_COLOUR)[0]
        lines.append(f"set object {number} rect from {first},graph 0 to {last},graph 1 "
                     f"fc rgb '{colour}' fs solid 0.6 noborder behind")
    fits = {v.series: v for v in verdicts}
    last_minute = rows[-1].minute if rows else 0
    for column, series in enumerate(SERIES, start=2):
        scale = MIB if series == "private_bytes" else 1
        plot = [f"'{data}' using 1:{column} with linespoints pt 7 ps 0.4 lw 2 "
                f"title '{LABELS[series]}'"]
        fit = fits.get(series)
        if fit is not None and fit.slope_per_hour is not None:
            slope = fit.slope_per_hour / 60 / scale
            intercept = fit.intercept / scale
            plot.append(f"[{warm_up_minutes}:{last_minute}] {slope!r}*x+{intercept!r} "
                        "with lines dt 2 lw 2 lc rgb 'black' title 'fit'")
        lines.append(f"set ylabel '{LABELS[series]}'")
        lines.append("plot " + ", ".join(plot))
    lines.append("unset multiplot")
    return "\n".join(lines) + "\n"


def plot_data(rows: Sequence[Sample]) -> str:
    lines = []
    for row in rows:
        values = [f"{row.minute:.3f}"]
        for series in SERIES:
            value = row.counts[series]
            scale = MIB if series == "private_bytes" else 1
            values.append("-" if value is None else f"{value / scale:.3f}")
        lines.append("\t".join(values))
    return "\n".join(lines) + "\n"


def draw_plot(folder: Path, samples: Samples, timeline: Sequence[FaultSwitch],
              verdicts: Sequence[Verdict], warm_up_minutes: float, title: str) -> str:
    """Writes soak.png with gnuplot; what became of it, for the report."""
    gnuplot = shutil.which("gnuplot")
    if gnuplot is None:
        return "no plot: gnuplot is not installed (scripts/install-deps.sh installs gnuplot-nox)"
    data = folder / "plot-data.tsv"
    script = folder / "plot.gp"
    picture = folder / "soak.png"
    data.write_text(plot_data(samples.rows), encoding="utf-8")
    script.write_text(gnuplot_script(data, picture, samples.rows, timeline, verdicts,
                                     warm_up_minutes, title), encoding="utf-8")
    result = subprocess.run([gnuplot, str(script)], capture_output=True, text=True)
    if result.returncode != 0:
        return f"no plot: gnuplot failed: {result.stderr.strip()}"
    return f"plot: {picture}"
