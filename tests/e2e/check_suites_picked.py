#!/usr/bin/env python3
"""Fails when a test of a GoogleTest program is run by no ctest entry. The entries pick their
cases with --gtest_filter by suite name, so a new suite that none of their patterns names would
silently never run.

    check_suites_picked.py CTEST BUILD_DIR PROGRAM

Reads the entries of the build tree (ctest --show-only=json-v1) whose command runs PROGRAM, lists
the program's tests by the first such command (emulator and all) with --gtest_list_tests for its
arguments, and names every suite with tests that no entry's filter selects."""
from __future__ import annotations

import json
import os
import re
import subprocess
import sys
from collections import defaultdict

FILTER_FLAG = "--gtest_filter="


def pattern_matches(pattern: str, name: str) -> bool:
    """GoogleTest's wildcards: '*' any text, '?' one character, everything else itself."""
    expression = "".join(
        ".*" if c == "*" else "." if c == "?" else re.escape(c) for c in pattern)
    return re.fullmatch(expression, name) is not None


def filter_selects(gtest_filter: str, name: str) -> bool:
    """Whether --gtest_filter=`gtest_filter` runs the test `name` ("Suite.Test"): positive
    patterns, then after the first '-' negative ones, each list separated by ':'; no positive
    pattern means every test."""
    positive, _, negative = gtest_filter.partition("-")
    return any(pattern_matches(p, name) for p in (positive or "*").split(":")) and not any(
        pattern_matches(p, name) for p in negative.split(":"))


def listed_tests(output: str) -> list[str]:
    """The "Suite.Test" names of a --gtest_list_tests output: a suite line ("Suite." with a
    parameter comment perhaps), then its tests indented; other lines (gtest_main's greeting)
    skipped. Disabled tests are left out: no filter runs them."""
    names = []
    suite = None
    for line in output.splitlines():
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        if line.startswith(" "):
            if suite is not None:
                names.append(f"{suite}.{words[0]}")
        else:
            suite = words[0][:-1] if words[0].endswith(".") else None
    return [name for name in names
            if not any(part.startswith("DISABLED_") for part in re.split(r"[./]", name))]


def entry_filters(ctest_json: dict, program: str, this_script: str) -> tuple[list[str], list[str]]:
    """The filters of the enabled entries whose command runs `program` (an entry without a
    filter runs every test), and the first such command up to the program."""
    wanted = os.path.realpath(program)
    filters = []
    runner: list[str] = []
    for test in ctest_json.get("tests", []):
        command = test.get("command", [])
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        if properties.get("DISABLED") or any(
                os.path.realpath(part) == this_script for part in command):
            continue
        at = next((i for i, part in enumerate(command) if os.path.realpath(part) == wanted), None)
        if at is None:
            continue
        runner = runner or command[:at + 1]
        picked = [a[len(FILTER_FLAG):] for a in command[at + 1:] if a.startswith(FILTER_FLAG)]
        filters.append(picked[-1] if picked else "*")
    return filters, runner


def unpicked_by_suite(tests: list[str], filters: list[str]) -> dict[str, list[str]]:
    unpicked = defaultdict(list)
    for name in tests:
        if not any(filter_selects(f, name) for f in filters):
            suite, _, case = name.partition(".")
            unpicked[suite].append(case)
    return dict(unpicked)


def main(argv: list[str]) -> int:
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    ctest, build_dir, program = argv[1:]
    shown = subprocess.run([ctest, "--show-only=json-v1", "--test-dir", build_dir],
                           capture_output=True, text=True, check=True)
    filters, runner = entry_filters(json.loads(shown.stdout), program,
                                     os.path.realpath(__file__))
    if not filters:
        print(f"no ctest entry runs {program}")
        return 1
    listing = subprocess.run(runner + ["--gtest_list_tests"], capture_output=True, text=True,
                             check=True)
    tests = listed_tests(listing.stdout)
    if not tests:
        print(f"{program} listed no tests:\n{listing.stdout}{listing.stderr}")
        return 1
    unpicked = unpicked_by_suite(tests, filters)
    for suite, cases in sorted(unpicked.items()):
        print(f"suite {suite}: no entry's --gtest_filter runs {', '.join(cases)}")
    if unpicked:
        print(f"filters of the entries: {filters}")
        return 1
    print(f"each of {len(tests)} tests is run by one of {len(filters)} entries")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
