#!/usr/bin/env python3
"""Draws the programs' icon, 32 x 32 pixels with a 256-colour palette, and
writes it as tessmo.ico beside this script: a runway seen from the approach,
under an evening sky, with a red-and-white windsock."""
import os
import struct

SIZE = 32
palette = [(0, 0, 0)] * 256
colour_index = {}


def colour(rgb):
    if rgb not in colour_index:
        colour_index[rgb] = len(colour_index)
        palette[colour_index[rgb]] = rgb
    return colour_index[rgb]


def sky(y):
    # From deep blue at the top to a warm horizon.
    t = y / 14.0
    return (int(30 + 200 * t), int(60 + 110 * t), int(150 - 40 * t))


pixels = [[0] * SIZE for _ in range(SIZE)]
for y in range(SIZE):
    for x in range(SIZE):
        if y < 15:
            rgb = sky(y)
        else:
            rgb = (40 + (y - 15) * 2, 110 + (y - 15) * 3, 50)  # grass, lighter towards us
        pixels[y][x] = colour(rgb)

# The runway narrows towards the horizon.
for y in range(15, SIZE):
    half = 1 + (y - 15) * 13 // 16
    for x in range(16 - half, 16 + half):
        pixels[y][x] = colour((70, 70, 78))
    if half > 1:
        pixels[y][16 - half] = colour((235, 235, 235))
        pixels[y][16 + half - 1] = colour((235, 235, 235))
    if (y // 3) % 2 == 0:  # centre-line dashes
        pixels[y][15] = colour((250, 250, 250))
        pixels[y][16] = colour((250, 250, 250))

# The windsock on its pole.
for y in range(6, 16):
    pixels[y][5] = colour((200, 200, 200))
for i, x in enumerate(range(6, 12)):
    rgb = (220, 30, 30) if (i // 2) % 2 == 0 else (250, 250, 250)
    for y in range(6 + i // 3, 9 - i // 3 + 1):
        pixels[y][x] = colour(rgb)

header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0, 0, 0, 0, 256, 0)
colour_table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
xor_rows = b"".join(bytes(pixels[y]) for y in reversed(range(SIZE)))
and_rows = bytes(SIZE * SIZE // 8)  # every pixel opaque
image = header + colour_table + xor_rows + and_rows
directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 6 + 16)

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "tessmo.ico"), "wb") as out:
    out.write(directory + image)
