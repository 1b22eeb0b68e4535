#!/usr/bin/env python3
"""Draws the program's icon and writes resources/icon-32.png and resources/icon-128.png.

The design: a 2 x 2 mosaic of numbered tiles ("1", "0", "1") where the fourth tile has been
taken away, uncovering a bit of the gray picture beneath and a green check mark - the quiz in
one glance. Drawn pixel by pixel on a 32 x 32 grid in the sixteen classic VGA colours and saved
as a 4-bit indexed PNG; the 128 px copy is the same pixels scaled up four times for menus.

Only the standard library is used (struct + zlib), so the icon can be redrawn anywhere:
    python3 tools/make_icon.py
"""
import math
import pathlib
import struct
import zlib

SIZE = 32

# The sixteen classic VGA colours, in their usual order.
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]
BLACK, BLUE, GREEN, LIGHT_GRAY, DARK_GRAY, LIGHT_BLUE, LIGHT_GREEN, YELLOW, WHITE = 0, 1, 2, 7, 8, 9, 10, 14, 15

DIGITS = {
    "0": [".###.",
          "##.##",
          "##.##",
          "##.##",
          "##.##",
          "##.##",
          "##.##",
          "##.##",
          ".###."],
    "1": ["..##.",
          ".###.",
          "####.",
          "..##.",
          "..##.",
          "..##.",
          "..##.",
          "..##.",
          "#####"],
}

TILE = 15  # the mosaic is a 1 px black frame around 2 x 2 tiles of 15 px


def fill(img, x0, y0, x1, y1, colour):
    """Fills the rectangle with corners (x0, y0) and (x1, y1), both included."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            img[y][x] = colour


def draw_tile(img, left, top, digit):
    """A raised blue tile: light top-left edge, black bottom-right edge, a yellow digit."""
    right, bottom = left + TILE - 1, top + TILE - 1
    fill(img, left, top, right, bottom, BLUE)
    fill(img, left, top, right - 1, top, LIGHT_BLUE)
    fill(img, left, top, left, bottom - 1, LIGHT_BLUE)
    fill(img, left, bottom, right, bottom, BLACK)
    fill(img, right, top, right, bottom, BLACK)
    glyph = DIGITS[digit]
    gx = left + (TILE - len(glyph[0])) // 2
    gy = top + (TILE - len(glyph)) // 2
    for dy, row in enumerate(glyph):
        for dx, cell in enumerate(row):
            if cell == "#":
                img[gy + dy][gx + dx] = YELLOW


def distance_to_segment(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - (ax + t * vx), py - (ay + t * vy))


def draw_uncovered_tile(img, left, top):
    """The hole left by a removed tile: a gray landscape with a sun, and a check mark over it."""
    right, bottom = left + TILE - 1, top + TILE - 1
    fill(img, left, top, right, bottom, LIGHT_GRAY)
    for x in range(left, right + 1):  # rolling hills along the bottom
        crest = bottom - 4 - round(2 * math.sin((x - left) / 2.5))
        fill(img, x, crest, x, bottom, DARK_GRAY)
    for y in range(top, bottom + 1):  # the sun
        for x in range(left, right + 1):
            if math.hypot(x - (left + 4), y - (top + 4)) <= 2.3:
                img[y][x] = WHITE
    # The hole is sunk into the mosaic: its top and left edges are in shadow.
    fill(img, left, top, right, top, DARK_GRAY)
    fill(img, left, top, left, bottom, DARK_GRAY)
    stroke = [(left + 3, top + 8), (left + 6, top + 11), (left + 12, top + 3)]
    for y in range(top + 1, bottom + 1):
        for x in range(left + 1, right + 1):
            d = min(distance_to_segment(x, y, *stroke[i], *stroke[i + 1]) for i in range(2))
            if d <= 1.0:
                img[y][x] = LIGHT_GREEN
            elif d <= 2.0:
                img[y][x] = GREEN


def draw_icon():
    img = [[BLACK] * SIZE for _ in range(SIZE)]
    draw_tile(img, 1, 1, "1")
    draw_tile(img, 1 + TILE, 1, "0")
    draw_tile(img, 1, 1 + TILE, "1")
    draw_uncovered_tile(img, 1 + TILE, 1 + TILE)
    return img


def scale(img, factor):
    return [[c for c in row for _ in range(factor)] for row in img for _ in range(factor)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(img):
    """A 4-bit indexed PNG (two pixels a byte, high nibble first) with the VGA palette."""
    height, width = len(img), len(img[0])
    raw = bytearray()
    for row in img:
        raw.append(0)  # filter: none
        padded = row + [0] * (len(row) % 2)
        raw.extend((padded[i] << 4) | padded[i + 1] for i in range(0, len(padded), 2))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0))
            + chunk(b"PLTE", bytes(c for rgb in PALETTE for c in rgb))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "resources"
    icon = draw_icon()
    (out / "icon-32.png").write_bytes(png_bytes(icon))
    (out / "icon-128.png").write_bytes(png_bytes(scale(icon, 4)))


if __name__ == "__main__":
    main()
