#!/usr/bin/env python3
"""Says before a release is built whether terminal/compiled/ lacks any of the compiled expert
advisers: without them the package, and the update set made from it, cannot link a terminal.

    check_compiled_experts.py [--required] SOURCE_ROOT

With --required (a release for users: a release certificate or a production server) a missing
file is an error (exit 1); without it (a try-out build) a warning. The names are those that
terminal/CMakeLists.txt ships (TKL_COMPILED_ADVISERS), so the list is kept in one place.
"""
from __future__ import annotations

import argparse
import re
import sys
from pathlib import Path

PROGRAM = "check_compiled_experts.py"
COMPILED_FOLDER = Path("terminal/compiled")
NAMES_SOURCE = Path("terminal/CMakeLists.txt")
NAMES_SETTING = re.compile(r"^\s*set\(\s*TKL_COMPILED_ADVISERS\s+([^)$]+)\)", re.MULTILINE)


def compiled_expert_names(root: Path) -> list[str]:
    found = NAMES_SETTING.search((root / NAMES_SOURCE).read_text(encoding="utf-8"))
    if found is None:
        raise ValueError(f"{NAMES_SOURCE} sets no TKL_COMPILED_ADVISERS list")
    return found.group(1).split()


def missing_experts(root: Path) -> list[str]:
    return [name for name in compiled_expert_names(root)
            if not (root / COMPILED_FOLDER / name).is_file()]


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--required", action="store_true",
                        help="a missing file stops the release instead of being warned about")
    parser.add_argument("root", type=Path, help="the source tree")
    args = parser.parse_args(argv)
    try:
        missing = missing_experts(args.root)
    except (OSError, ValueError) as error:
        print(f"{PROGRAM}: {error}", file=sys.stderr)
        return 1
    if not missing:
        return 0
    lacking = f"{COMPILED_FOLDER}/ lacks {', '.join(missing)} (made by MetaEditor, see " \
              f"{COMPILED_FOLDER}/README.md)"
    if args.required:
        print(f"{PROGRAM}: {lacking}: a release for users must ship them, so nothing is built.",
              file=sys.stderr)
        return 1
    print(f"{PROGRAM}: warning: {lacking}: this try-out build cannot link a MetaTrader 4 "
          "terminal.", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
