#!/usr/bin/env python3
"""Draws the glyphs of the standard button kinds.

Each file holds two cells side by side: the picture, and its disabled form
(grey ink with a white edge below and right of it). Olive is the transparent
colour, so the button takes it from the bottom-left pixel. The files are
16-colour palette PNGs written with the standard library alone; run this
script again after changing a picture and commit the result.
"""

import math
import pathlib
import struct
import zlib

PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (128, 128, 128),
    (192, 192, 192), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, GREY = range(8)
SILVER, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)

CELL = 18


class Cell:
    def __init__(self, height=CELL):
        self.height = height
        self.pixels = [[OLIVE] * CELL for _ in range(height)]

    def paint(self, colour, inside):
        """Sets every pixel whose centre lies inside the shape."""
        for y in range(self.height):
            for x in range(CELL):
                if inside(x + 0.5, y + 0.5):
                    self.pixels[y][x] = colour

    def segment(self, colour, a, b, width):
        self.paint(colour, lambda x, y: distance_to_segment((x, y), a, b) <= width / 2)

    def ring(self, colour, centre, outer, inner, start=0.0, end=360.0):
        """A ring, optionally cut to the arc from start to end (degrees, y up)."""
        def inside(x, y):
            dx, dy = x - centre[0], centre[1] - y
            radius = math.hypot(dx, dy)
            angle = math.degrees(math.atan2(dy, dx)) % 360
            return inner <= radius <= outer and angle_between(angle, start, end)
        self.paint(colour, inside)

    def disc(self, colour, centre, radius):
        self.ring(colour, centre, radius, -1)

    def rect(self, colour, left, top, right, bottom):
        self.paint(colour, lambda x, y: left <= x <= right and top <= y <= bottom)

    def triangle(self, colour, a, b, c):
        def side(p, q, r):
            return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])

        def inside(x, y):
            p = (x, y)
            d = (side(p, a, b), side(p, b, c), side(p, c, a))
            return not (min(d) < 0 < max(d))
        self.paint(colour, inside)

    def octagon(self, colour, centre, radius):
        def inside(x, y):
            dx, dy = abs(x - centre[0]), abs(y - centre[1])
            return dx <= radius and dy <= radius and dx + dy <= radius * 1.42
        self.paint(colour, inside)

    def disabled(self):
        """Grey ink with a white edge one pixel below and to the right of it.

        White parts of the picture stay white, so a light detail inside a dark
        shape (the bar of the stop sign) still shows.
        """
        result = Cell(self.height)
        ink = [[p not in (OLIVE, WHITE) for p in row] for row in self.pixels]
        for y in range(self.height):
            for x in range(CELL):
                if ink[y][x]:
                    result.pixels[y][x] = GREY
                elif self.pixels[y][x] == WHITE or (x > 0 and y > 0 and ink[y - 1][x - 1]):
                    result.pixels[y][x] = WHITE
        return result


def distance_to_segment(p, a, b):
    ax, ay = a
    bx, by = b
    length2 = (bx - ax) ** 2 + (by - ay) ** 2
    t = 0.0 if length2 == 0 else ((p[0] - ax) * (bx - ax) + (p[1] - ay) * (by - ay)) / length2
    t = max(0.0, min(1.0, t))
    return math.hypot(p[0] - (ax + t * (bx - ax)), p[1] - (ay + t * (by - ay)))


def angle_between(angle, start, end):
    if end - start >= 360:
        return True
    return (angle - start) % 360 <= (end - start) % 360


def check_mark(cell, left, top, scale=1.0):
    def at(x, y):
        return (left + x * scale, top + y * scale)
    for colour, width in ((GREEN, 3.4), (LIME, 1.4)):
        cell.segment(colour, at(0, 5), at(4, 9), width * scale)
        cell.segment(colour, at(4, 9), at(12, 0), width * scale)


def ok():
    cell = Cell()
    check_mark(cell, 3, 4.5)
    return cell


def cancel():
    cell = Cell()
    for colour, width in ((MAROON, 3.6), (RED, 1.6)):
        cell.segment(colour, (4.5, 4.5), (13.5, 13.5), width)
        cell.segment(colour, (13.5, 4.5), (4.5, 13.5), width)
    return cell


def help_():
    cell = Cell()
    cell.ring(NAVY, (9, 6.5), 4.6, 2.4, -60, 180)
    cell.segment(NAVY, (11.2, 9.2), (9, 11.2), 2.3)
    cell.segment(NAVY, (9, 11.2), (9, 12.5), 2.3)
    cell.disc(BLUE, (9, 15.3), 1.5)
    return cell


def yes():
    cell = Cell()
    cell.ring(GREEN, (9, 9), 8.5, 7.2)
    check_mark(cell, 4.5, 5.5, 0.75)
    return cell


def no():
    cell = Cell()
    cell.ring(MAROON, (9, 9), 8.2, 5.4)
    cell.ring(RED, (9, 9), 7.2, 6.2)
    cell.segment(MAROON, (4.5, 13.5), (13.5, 4.5), 2.8)
    cell.segment(RED, (5.2, 12.8), (12.8, 5.2), 1.0)
    return cell


def close():
    cell = Cell()
    cell.rect(BLACK, 3, 1, 12, 17)
    cell.rect(SILVER, 4, 2, 11, 17)
    cell.triangle(TEAL, (4, 3), (10, 1.5), (10, 17.5))
    cell.triangle(TEAL, (4, 3), (4, 16), (10, 17.5))
    cell.disc(YELLOW, (8.5, 9.5), 0.9)
    cell.segment(RED, (11, 9), (16.5, 9), 1.6)
    cell.triangle(RED, (17.5, 9), (14.5, 5.5), (14.5, 12.5))
    return cell


def abort():
    cell = Cell()
    cell.octagon(MAROON, (9, 9), 8.2)
    cell.octagon(RED, (9, 9), 7.0)
    cell.rect(WHITE, 4, 7.5, 14, 10.5)
    return cell


def retry():
    cell = Cell()
    cell.ring(TEAL, (9, 9.5), 7.5, 4.5, 100, 410)
    cell.triangle(TEAL, (9, 0.5), (9, 7.5), (14.5, 4))
    cell.ring(AQUA, (9, 9.5), 6.4, 5.6, 110, 400)
    return cell


def ignore():
    cell = Cell()
    cell.rect(BLACK, 7, 11, 11, 17)
    cell.ring(BLUE, (9, 12), 7.5, 5.2, 0, 180)
    cell.triangle(BLUE, (13, 12), (17.9, 12), (15.5, 16.5))
    return cell


def all_():
    cell = Cell(CELL + 1)
    check_mark(cell, 1.5, 1.5, 0.8)
    check_mark(cell, 6.5, 9.0, 0.8)
    return cell


GLYPHS = {
    "BBCOK": ok, "BBCCANCEL": cancel, "BBCHELP": help_, "BBCYES": yes, "BBCNO": no,
    "BBCCLOSE": close, "BBCABORT": abort, "BBCRETRY": retry, "BBCIGNORE": ignore,
    "BBCALL": all_,
}


def write_png(path, rows):
    """Writes a 4-bit palette PNG of the given rows of palette indices."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    width, height = len(rows[0]), len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        padded = row + [0] * (len(row) % 2)
        raw.extend((padded[i] << 4) | padded[i + 1] for i in range(0, len(padded), 2))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0))
    png += chunk(b"PLTE", bytes(c for rgb in PALETTE for c in rgb))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


def main():
    folder = pathlib.Path(__file__).resolve().parent
    for name, draw in GLYPHS.items():
        picture = draw()
        rows = [a + b for a, b in zip(picture.pixels, picture.disabled().pixels)]
        write_png(folder / f"{name}.png", rows)


if __name__ == "__main__":
    main()
