#!/usr/bin/env python3
"""Draws the programs' icon and writes it as tessmo.ico beside this script: a
runway seen from the approach, under an evening sky, with a red-and-white
windsock.

The icon holds every size Windows asks for at the display scales of 100 % to
200 %: 16, 20, 24, 32, 40, 48 and 64 pixels as 32-bit pictures, 256 pixels as
PNG (as Windows Vista and later store it), and the 32 x 32 picture with a
256-colour palette that older systems and 256-colour displays take. Each size
is drawn from the same scene in the unit square, sampled 4 x 4 times per pixel
so that edges stay smooth; the 32 x 32 palette picture samples it once per
pixel, which keeps its edges hard and its colours few."""
import os
import struct
import zlib

TRUE_COLOUR_SIZES = [16, 20, 24, 32, 40, 48, 64, 256]
PALETTE_SIZE = 32


def sky(v):
    # From deep blue at the top to a warm horizon (v in 0..1 of the sky).
    t = min(max(v, 0.0), 1.0)
    return (30 + 200 * t, 60 + 110 * t, 150 - 40 * t)


HORIZON = 15 / 32


def scene(x, y):
    """The colour at (x, y) in the unit square, y downwards."""
    # The windsock on its pole, in front of everything.
    if 5 / 32 <= x < 6 / 32 and 6 / 32 <= y < 16 / 32:
        return (200, 200, 200)
    if 6 / 32 <= x < 12 / 32:
        i = (x - 6 / 32) * 32  # 0..6 along the sock, which narrows towards its end
        top = 6 / 32 + (i / 3) / 32
        bottom = 10 / 32 - (i / 3) / 32
        if top <= y < bottom:
            return (220, 30, 30) if int(i) // 2 % 2 == 0 else (250, 250, 250)
    if y < HORIZON:
        return sky(y / (14 / 32))
    depth = (y - HORIZON) * 32  # 0 at the horizon, 17 at the bottom
    # The runway narrows towards the horizon.
    half = (1 + depth * 13 / 16) / 32
    edge = 1 / 32
    if abs(x - 0.5) < half:
        if half > 1.5 / 32 and abs(x - 0.5) > half - edge:
            return (235, 235, 235)
        if abs(x - 0.5) < 1 / 32 and int(depth / 3) % 2 == 0:  # centre-line dashes
            return (250, 250, 250)
        return (70, 70, 78)
    return (40 + depth * 2, 110 + depth * 3, 50)  # grass, lighter towards us


def render(size, samples=4):
    """Rows of (r, g, b) tuples, top row first."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    c = scene((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    r, g, b = r + c[0], g + c[1], b + c[2]
            n = samples * samples
            row.append(tuple(min(255, max(0, int(round(v / n)))) for v in (r, g, b)))
        rows.append(row)
    return rows


def palette_picture():
    """The 32 x 32 picture with at most 256 colours: one sample per pixel,
    at the pixel's centre."""
    colours, index, pixels = [], {}, []
    for row in render(PALETTE_SIZE, samples=1):
        line = []
        for rgb in row:
            if rgb not in index:
                index[rgb] = len(colours)
                colours.append(rgb)
            line.append(index[rgb])
        pixels.append(line)
    assert len(colours) <= 256
    colours += [(0, 0, 0)] * (256 - len(colours))
    header = struct.pack("<IiiHHIIiiII", 40, PALETTE_SIZE, PALETTE_SIZE * 2, 1, 8, 0, 0, 0, 0, 256, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in colours)
    xor = b"".join(bytes(line) for line in reversed(pixels))
    and_mask = bytes(PALETTE_SIZE * PALETTE_SIZE // 8)  # every pixel opaque
    return header + table + xor + and_mask


def dib_picture(size):
    """A 32-bit picture with its (all opaque) mask, as icons store it."""
    rows = render(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b"".join(b"".join(struct.pack("<BBBB", b, g, r, 255) for (r, g, b) in row) for row in reversed(rows))
    mask_row = ((size + 31) // 32) * 4
    return header + xor + bytes(mask_row * size)


def png_picture(size):
    rows = render(size)
    raw = b"".join(b"\0" + b"".join(struct.pack("<BBBB", r, g, b, 255) for (r, g, b) in row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    # (width, colour count, bits per pixel, picture)
    entries = [(PALETTE_SIZE, 0, 8, palette_picture())]
    for size in TRUE_COLOUR_SIZES:
        entries.append((size, 0, 32, png_picture(size) if size == 256 else dib_picture(size)))
    directory = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    images = b""
    for size, colours, bits, picture in entries:
        side = 0 if size == 256 else size  # 0 stands for 256
        directory += struct.pack("<BBBBHHII", side, side, colours, 0, 1, bits, len(picture), offset + len(images))
        images += picture
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tessmo.ico")
    with open(path, "wb") as out:
        out.write(directory + images)


if __name__ == "__main__":
    main()
