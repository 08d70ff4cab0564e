#!/usr/bin/env python3
"""Writes the pointing-hand cursor (32 x 32, 32-bit colour with mask) as a .cur file."""
import struct
import sys

# '#' outline, '.' fill, ' ' transparent. The hot spot is the fingertip.
HAND = [
    "     ##         ",
    "    #..#        ",
    "    #..#        ",
    "    #..#        ",
    "    #..#        ",
    "    #..###      ",
    "    #..#..###   ",
    "    #..#..#..## ",
    " ## #..#..#..#.#",
    "#..##........#.#",
    "#...#..........#",
    " #..#..........#",
    "  #............#",
    "  #............#",
    "   #...........#",
    "   #..........# ",
    "    #.........# ",
    "    #........#  ",
    "     #.......#  ",
    "     #.......#  ",
    "     #########  ",
]
HOTSPOT = (5, 0)
SIZE = 32


def pixel(x, y):
    if y >= len(HAND) or x >= len(HAND[y]):
        return None
    return {"#": (0, 0, 0), ".": (255, 255, 255)}.get(HAND[y][x])


def cursor_bytes():
    colour = bytearray()
    mask = bytearray()
    for y in reversed(range(SIZE)):  # bitmaps are stored bottom-up
        row_mask = 0
        for x in range(SIZE):
            p = pixel(x, y)
            if p is None:
                colour += bytes((0, 0, 0, 0))
                row_mask |= 1 << (31 - x)
            else:
                colour += bytes((p[2], p[1], p[0], 255))
        mask += struct.pack(">I", row_mask)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    image = header + colour + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, HOTSPOT[0], HOTSPOT[1], len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(cursor_bytes())
