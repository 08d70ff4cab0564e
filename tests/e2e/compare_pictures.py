#!/usr/bin/env python3
"""Compares two pictures of one window, 24-bit BMP files as the GUI tests save them: they must
have the same size, and at most a given share of the pixels compared may differ.

    compare_pictures.py EXPECTED ACTUAL --max-share 0.003 [--ignore LEFT,TOP,RIGHT,BOTTOM]...

--ignore leaves a box out of the comparison (right and bottom not in it). Prints the share of
differing pixels and the box around them; exits 1 when the sizes differ or the share is over
--max-share."""
from __future__ import annotations

import argparse
import struct
import sys
from pathlib import Path

Box = tuple[int, int, int, int]


def read_bmp(path: Path) -> tuple[int, int, list[bytes]]:
    """Width, height and the rows of pixels (3 bytes each), top first, of a 24-bit BMP file."""
    data = path.read_bytes()
    if data[:2] != b"BM":
        raise ValueError(f"{path}: not a BMP file")
    (offset,) = struct.unpack_from("<I", data, 10)
    width, height, _planes, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if bits != 24 or compression != 0:
        raise ValueError(f"{path}: not a 24-bit uncompressed BMP file")
    stride = (width * 3 + 3) & ~3
    rows = [data[offset + y * stride:offset + y * stride + width * 3] for y in range(abs(height))]
    if height > 0:
        rows.reverse()  # stored bottom-up
    return width, abs(height), rows


def inside(x: int, y: int, boxes: list[Box]) -> bool:
    return any(left <= x < right and top <= y < bottom for left, top, right, bottom in boxes)


def differing_pixels(expected: list[bytes], actual: list[bytes],
                     ignored: list[Box]) -> list[tuple[int, int]]:
    found = []
    for y, (want, got) in enumerate(zip(expected, actual)):
        if want != got:
            found.extend((x, y) for x in range(len(want) // 3)
                         if want[3 * x:3 * x + 3] != got[3 * x:3 * x + 3]
                         and not inside(x, y, ignored))
    return found


def box(text: str) -> Box:
    left, top, right, bottom = (int(part) for part in text.split(","))
    return left, top, right, bottom


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("expected", type=Path)
    parser.add_argument("actual", type=Path)
    parser.add_argument("--max-share", type=float, required=True)
    parser.add_argument("--ignore", type=box, action="append", default=[])
    args = parser.parse_args(argv[1:])
    width, height, expected = read_bmp(args.expected)
    actual_width, actual_height, actual = read_bmp(args.actual)
    if (width, height) != (actual_width, actual_height):
        print(f"{args.actual} is {actual_width}x{actual_height}, "
              f"{args.expected} {width}x{height}")
        return 1
    compared = sum(1 for y in range(height) for x in range(width)
                   if not inside(x, y, args.ignore))
    differing = differing_pixels(expected, actual, args.ignore)
    share = len(differing) / compared
    print(f"{len(differing)} of {compared} pixels compared differ ({share:.2%}; at most "
          f"{args.max_share:.2%} may)")
    if differing:
        xs = [x for x, _ in differing]
        ys = [y for _, y in differing]
        print(f"differences between ({min(xs)},{min(ys)}) and ({max(xs)},{max(ys)})")
    return 1 if share > args.max_share else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
