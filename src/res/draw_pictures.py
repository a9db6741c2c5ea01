#!/usr/bin/env python3
"""Draws the program's pictures as XPM text: the program icon, the import and export glyph
pairs, the backup, restore and refresh glyphs and the close button's door; and the program
icon as PNG files at the sizes a desktop's icon theme asks for. Run it from this folder after
a change; its output is kept beside it. Colours are the 16 of the standard Windows palette.
The program icon is kept as shapes too: written as SVG, and drawn from them at each size."""

import math
import re
import struct
import zlib

PALETTE = {
    ' ': 'None', 'k': '#000000', 'w': '#FFFFFF', 'G': '#00FF00', 'g': '#008000',
    's': '#808080', 'S': '#C0C0C0', 'p': '#800080', 'o': '#808000', 'y': '#FFFF00',
    'r': '#FF0000', 'b': '#0000FF', 'n': '#000080', 'c': '#00FFFF', 't': '#008080',
    'm': '#800000',
}


class Canvas:
    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.rows = [[background] * width for _ in range(height)]
        self.shapes = []  # what was drawn, in order: ('rect', x0, y0, x1, y1, colour) or
        #                   ('polygon', points, colour), in the picture's units

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        self.shapes.append(('rect', x0, y0, x1 + 1, y1 + 1, colour))
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def polygon(self, points, colour):
        """Fills the pixels whose centres lie inside the polygon (even-odd rule)."""
        self.shapes.append(('polygon', points, colour))
        for y in range(self.height):
            for x in range(self.width):
                if inside(points, x + 0.5, y + 0.5):
                    self.put(x, y, colour)

    def bitmap(self, left, top, rows, colour):
        for dy, row in enumerate(rows):
            for run in re.finditer('#+', row):
                self.fill(left + run.start(), top + dy, left + run.end() - 1, top + dy, colour)

    def beside(self, other):
        joined = Canvas(self.width + other.width, self.height, 'w')
        joined.rows = [a + b for a, b in zip(self.rows, other.rows)]
        return joined

    def mirrored(self):
        copy = Canvas(self.width, self.height, 'w')
        copy.rows = [list(reversed(row)) for row in self.rows]
        return copy

    def xpm(self, name):
        used = sorted({c for row in self.rows for c in row})
        lines = [f'"{self.width} {self.height} {len(used)} 1",']
        lines += [f'"{c} c {PALETTE[c]}",' for c in used]
        lines += [f'"{"".join(row)}",' for row in self.rows]
        lines[-1] = lines[-1].rstrip(',')
        return '/* XPM */\nstatic const char *' + name + '[] = {\n' + '\n'.join(lines) + '\n};\n'

    def colour_at(self, x, y):
        """The colour of the last shape drawn over the point (x, y); the ground elsewhere."""
        for shape in reversed(self.shapes):
            if shape[0] == 'rect':
                _, x0, y0, x1, y1, colour = shape
                if x0 <= x < x1 and y0 <= y < y1:
                    return colour
            elif inside(shape[1], x, y):
                return shape[2]
        return ' '

    def svg(self):
        elements = []
        for shape in self.shapes:
            if shape[0] == 'rect':
                _, x0, y0, x1, y1, colour = shape
                elements.append(f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" '
                                f'fill="{PALETTE[colour]}"/>')
            else:
                points = ' '.join(f'{x:g},{y:g}' for x, y in shape[1])
                elements.append(f'<polygon points="{points}" fill="{PALETTE[shape[2]]}"/>')
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" '
                f'height="{self.height}" viewBox="0 0 {self.width} {self.height}" '
                'shape-rendering="crispEdges">\n  ' + '\n  '.join(elements) + '\n</svg>\n')

    @staticmethod
    def rgba(colour):
        value = PALETTE[colour]
        if value == 'None':
            return (0, 0, 0, 0)
        return tuple(int(value[i:i + 2], 16) for i in (1, 3, 5)) + (255,)

    def png(self, size):
        """The shapes drawn at size x size: each pixel averages 4 x 4 points of the shapes,
        weighted by their opacity, so that edges stay smooth at every size."""
        scale = self.width / size
        rows = []
        for ty in range(size):
            row = bytearray([0])  # filter type: none
            for tx in range(size):
                covered = [self.rgba(self.colour_at((tx + (i + 0.5) / 4) * scale,
                                                    (ty + (j + 0.5) / 4) * scale))
                           for i in range(4) for j in range(4)]
                alpha = sum(c[3] for c in covered)
                if alpha == 0:
                    row += bytes(4)
                    continue
                row += bytes(round(sum(c[k] * c[3] for c in covered) / alpha) for k in range(3))
                row.append(round(alpha / len(covered)))
            rows.append(bytes(row))

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

        header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b''))


def inside(points, x, y):
    result = False
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            result = not result
    return result


def arrow_pair(pointing_left):
    """A triangle, bright green while the command is on, dark green with a grey shadow edge
    while it is off, side by side on white."""
    triangle = [(3, 12.5), (20, 2), (20, 23)]
    on = Canvas(24, 25, 'w')
    on.polygon(triangle, 'G')
    off = Canvas(24, 25, 'w')
    off.polygon([(x + 2, y + 2) for x, y in triangle], 's')
    off.polygon(triangle, 'g')
    if not pointing_left:
        on, off = on.mirrored(), off.mirrored()
    return on.beside(off)


BOX_BODY = [(6, 10), (20, 10), (20, 17), (6, 17)]
BOX_FLAPS = [[(6, 10), (2, 6), (4, 5), (8, 10)], [(20, 10), (24, 6), (22, 5), (18, 10)]]


def box(arrow_colour, pointing_down):
    picture = Canvas(27, 23, 'p')
    picture.fill(1, 18, 25, 19, 'o')
    picture.polygon(BOX_BODY, 'y')
    for flap in BOX_FLAPS:
        picture.polygon(flap, 'y')
    picture.fill(6, 10, 20, 10, 'o')
    if pointing_down:
        picture.fill(12, 0, 14, 6, arrow_colour)
        picture.polygon([(8, 7), (19, 7), (13.5, 13)], arrow_colour)
    else:
        picture.fill(12, 7, 14, 14, arrow_colour)
        picture.polygon([(8, 7), (19, 7), (13.5, 1)], arrow_colour)
    return picture


def refresh():
    picture = Canvas(21, 21, 'o')
    centre = 10
    for y in range(21):
        for x in range(21):
            dx, dy = x + 0.5 - centre - 0.5, y + 0.5 - centre - 0.5
            angle = math.degrees(math.atan2(dy, dx)) % 360
            gap = 30 <= angle <= 75 or 210 <= angle <= 255
            if 5.0 <= math.hypot(dx, dy) <= 7.8 and not gap:
                picture.put(x, y, 'c')
    picture.polygon([(14, 15), (20, 15), (17, 19.5)], 'c')
    picture.polygon([(1, 6), (7, 6), (4, 1.5)], 'c')
    return picture


def door():
    """An open door with an arrow leaving through it, on a transparent ground."""
    picture = Canvas(16, 16, ' ')
    picture.fill(6, 1, 14, 14, 'k')
    picture.fill(7, 2, 13, 14, 's')
    picture.polygon([(7, 2), (2, 4), (2, 16), (7, 15)], 'o')
    picture.put(3, 9, 'y')
    picture.fill(8, 7, 11, 8, 'g')
    picture.polygon([(11, 4.5), (15, 7.5), (15, 8.5), (11, 11.5)], 'g')
    return picture


MO = [
    "....##........",
    "....##........",
    ".###########..",
    "....##........",
    "....##........",
    "#############.",
    "...##.........",
    "...##.........",
    "...##.....##..",
    "...##......##.",
    "...##......##.",
    "...##.....##..",
    "....##...##...",
    ".....#####....",
]

KE = [
    ".##.......##..",
    ".##.......##..",
    ".##.......##..",
    ".##..#########",
    ".##.......##..",
    ".##.......##..",
    ".##.......##..",
    ".##.......##..",
    ".##.......##..",
    ".##......##...",
    ".##.....##....",
    ".#.....##.....",
    "......##......",
    "....##........",
]


ICON_SIZES = (16, 32, 48, 64, 128, 256)


def icon():
    picture = Canvas(32, 32, ' ')
    picture.polygon([(9, 3), (22, 3), (25, 7), (6, 7)], 'b')
    picture.polygon([(10, 4), (15, 4), (15, 7), (8, 7)], 'c')
    picture.polygon([(17, 4), (21, 4), (23, 7), (17, 7)], 'c')
    picture.fill(2, 7, 29, 11, 'b')
    picture.fill(2, 9, 29, 9, 'w')
    for wheel in (8, 23):
        picture.polygon([(wheel - 3, 10), (wheel + 3, 10), (wheel + 3, 14), (wheel - 3, 14)], 'k')
        picture.fill(wheel - 1, 11, wheel, 12, 'S')
    picture.bitmap(1, 17, MO, 'g')
    picture.bitmap(17, 17, KE, 'g')
    return picture


if __name__ == '__main__':
    pictures = {
        'mokeran': icon(),
        'import': arrow_pair(pointing_left=True),
        'export': arrow_pair(pointing_left=False),
        'backup': box('r', pointing_down=True),
        'restore': box('b', pointing_down=False),
        'refresh': refresh(),
        'close': door(),
    }
    for name, picture in pictures.items():
        with open(name + '.xpm', 'w', encoding='ascii') as out:
            out.write(picture.xpm(name))
    for size in ICON_SIZES:
        with open(f'mokeran-{size}.png', 'wb') as out:
            out.write(pictures['mokeran'].png(size))
    with open('mokeran.svg', 'w', encoding='ascii') as out:
        out.write(pictures['mokeran'].svg())
