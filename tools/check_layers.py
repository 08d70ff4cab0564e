#!/usr/bin/env python3
"""Checks that every source folder includes only from the folders ALLOWED names for it, so that
the updater, say, never takes in a header of the gadget, and that no two folders need each other
(the table has no cycle).

    check_layers.py [SRC]    (default: the src folder beside tools/)

A subfolder with an entry of its own (gadget/skin) is a unit apart: its files include only what
its entry allows, and its parent folder includes from it only as its own entry says. Every unit
includes from itself and from res. Prints every include that is not allowed and exits 1 when there
is one."""
from __future__ import annotations

import graphlib
import re
import sys
from pathlib import Path

# The units each unit may include from: only what it needs.
ALLOWED = {
    "common": set(),
    "ui": {"common"},
    "model": {"common"},
    "net": {"common", "ui"},
    # The updater is a program of its own beside the gadget: the core, the windows and the network.
    "updater": {"common", "ui", "net"},
    "calendar": {"common", "ui", "model", "net"},
    "alerts": {"common", "ui", "model", "calendar"},
    "news": {"common", "ui", "model", "net", "alerts"},
    "mt4": {"common", "ui", "model", "net", "calendar", "alerts"},
    # The gadget undoes an install the updater left half done.
    "app": {"common", "ui", "model", "updater", "calendar", "alerts", "news", "mt4"},
    "gadget": {"common", "ui", "model", "net", "calendar", "alerts", "news", "mt4", "app",
               "gadget/skin", "gadget/panes"},
    "gadget/panes": {"common", "ui", "model", "calendar", "alerts", "news", "mt4", "app",
                     "gadget/skin"},
    "gadget/skin": {"common"},
    "program": {"common", "ui", "updater", "app", "gadget"},
}
# Folders outside src that any unit may include (resources).
ANYWHERE = {"res"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+/[^"]+)"', re.MULTILINE)


def unit_of(path: str, allowed: dict[str, set[str]]) -> str | None:
    """The unit a path inside src (a file's or an include's) belongs to: its longest entry."""
    units = [unit for unit in allowed if path.startswith(unit + "/")]
    return max(units, key=len, default=None)


def disallowed_includes(src: Path, allowed: dict[str, set[str]] = ALLOWED) -> list[str]:
    found = []
    try:
        graphlib.TopologicalSorter(allowed).prepare()
    except graphlib.CycleError as cycle:
        found.append(f"the table of allowed includes has a cycle: {' -> '.join(cycle.args[1])}")
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        unit = unit_of(path.relative_to(src).as_posix(), allowed)
        if unit is None:
            found.append(f"{path}: its folder has no entry in the table of allowed includes")
            continue
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            target_unit = unit_of(target, allowed) or target.split("/")[0]
            if target_unit != unit and target_unit not in ANYWHERE | allowed[unit]:
                found.append(f"{path}: {unit} includes from {target_unit} ({target})")
    return found


def main(argv: list[str]) -> int:
    src = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent / "src"
    problems = disallowed_includes(src)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
