#!/usr/bin/env python3
"""Checks the 32-bit diru.dll against the expert advisers that import it: a 32-bit library that
needs nothing but system libraries, exporting exactly the functions the advisers import, each
with the argument size its MQL4 declaration passes (a mismatch would corrupt the terminal's
stack under __stdcall).

    check_diru_exports.py OBJDUMP DIRU.DLL DIRU.DEF ADVISER.mq4...

DIRU.DEF is the linker's list of exports with their decorated names ("Name = Name@bytes")."""
from __future__ import annotations

import re
import subprocess
import sys
from pathlib import Path

SYSTEM_LIBRARIES = {"kernel32.dll", "user32.dll", "msvcrt.dll"}
# Bytes an MQL4 value takes on the stack of a __stdcall call; by reference, arrays and strings
# are pointers.
VALUE_BYTES = {"bool": 4, "char": 4, "uchar": 4, "short": 4, "ushort": 4, "int": 4, "uint": 4,
               "color": 4, "float": 4, "long": 8, "ulong": 8, "datetime": 8, "double": 8}
POINTER_BYTES = 4
IMPORT_BLOCK = re.compile(r'#import\s+"diru\.dll"(.*?)#import', re.S)
DECLARATION = re.compile(r"^\s*\w+\s+(\w+)\s*\(([^)]*)\)\s*;", re.M)


def argument_bytes(parameters: str) -> int:
    total = 0
    for parameter in filter(None, (p.strip() for p in parameters.split(","))):
        kind = parameter.replace("const ", "").split()[0].rstrip("&")
        if "&" in parameter or "[" in parameter or kind == "string":
            total += POINTER_BYTES
        elif kind in VALUE_BYTES:
            total += VALUE_BYTES[kind]
        else:
            raise ValueError(f"unknown MQL4 type in '{parameter}'")
    return total


def imported(advisers: list[str]) -> dict[str, int]:
    functions: dict[str, int] = {}
    for adviser in advisers:
        for block in IMPORT_BLOCK.findall(Path(adviser).read_text(encoding="utf-8")):
            for name, parameters in DECLARATION.findall(block):
                functions[name] = argument_bytes(parameters)
    return functions


def main(objdump: str, library: str, definition: str, *advisers: str) -> int:
    problems = []
    dump = subprocess.run([objdump, "-p", library], check=True, capture_output=True,
                          text=True).stdout
    if "file format pei-i386" not in dump:
        problems.append("diru.dll is not a 32-bit library")
    needed = {name.lower() for name in re.findall(r"DLL Name: (\S+)", dump)}
    if not needed <= SYSTEM_LIBRARIES:
        problems.append(f"diru.dll needs {sorted(needed - SYSTEM_LIBRARIES)}")
    table = dump[dump.find("[Ordinal/Name Pointer] Table"):].split("\n\n")[0]
    exported_names = set(re.findall(r"^\s*\[\s*\d+\]\s+(\w+)$", table, re.M))
    decorated = {name: int(size) for name, size in
                 re.findall(r"^\s*(\w+) = \w+@(\d+)", Path(definition).read_text(), re.M)}
    wanted = imported(list(advisers))
    if not wanted:
        problems.append("no adviser imports from diru.dll")
    if exported_names != set(decorated):
        problems.append(f"exported {sorted(exported_names)}, linked {sorted(decorated)}")
    if set(wanted) != exported_names:
        problems.append(f"the advisers import {sorted(wanted)}, diru.dll exports "
                        f"{sorted(exported_names)}")
    for name, size in sorted(wanted.items()):
        if name in decorated and decorated[name] != size:
            problems.append(f"{name}: the advisers pass {size} bytes, diru.dll takes "
                            f"{decorated[name]}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
