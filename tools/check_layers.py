#!/usr/bin/env python3
"""Checks that the source folders form layers: a file includes only from its own folder and the
folders below it, so that no two folders need each other.

    check_layers.py [SRC]    (default: the src folder beside tools/)

Prints every upward include and exits 1 when there is one."""
from __future__ import annotations

import re
import sys
from pathlib import Path

# Lowest first; the same order as src/CMakeLists.txt adds them.
# The updater sits low: it needs only the core, the window layer and the network, and the
# gadget undoes an install the updater left half done.
LAYERS = ["common", "ui", "model", "net", "updater", "calendar", "alerts", "news", "mt4", "app",
          "gadget", "program"]
# Folders outside src that any layer may include (resources).
ANYWHERE = {"res"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z0-9_]+)/', re.MULTILINE)


def upward_includes(src: Path) -> list[str]:
    rank = {name: i for i, name in enumerate(LAYERS)}
    found = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in rank:
            found.append(f"{path}: folder {folder} has no place in the layers")
            continue
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if target in ANYWHERE:
                continue
            if target not in rank or rank[target] > rank[folder]:
                found.append(f"{path}: {folder} includes from {target}")
    return found


def main(argv: list[str]) -> int:
    src = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent / "src"
    problems = upward_includes(src)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
