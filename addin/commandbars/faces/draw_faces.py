#!/usr/bin/env python3
"""Draws the button faces of the add-in's toolbar as 16 x 16 bitmaps and writes
them as BMP files beside this script; the build embeds them (addin/CMakeLists.txt).

  100-105  the stamp button: a seal over its red imprint on grey, plain or with
           padlocks (protect) and bars (version up) in its corners
  120-125  the same six on green (approval stamps)
  111-115  row-lock stamps (16 colours): a sheet with a blue locked row, a grey
           seal on it and a padlock; 113 adds bars, 115 a second padlock
  200 stamp properties, 201 user properties, 202 document properties,
  300 unprotect, 301 protect, 302 stamp information, 900 help

Run from this folder: python3 draw_faces.py
"""
import struct

# Colours (red, green, blue).
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (192, 192, 192)          # the button face grey
DARK = (96, 96, 96)
MID = (160, 160, 160)
RED = (204, 0, 0)
DEEP_RED = (136, 0, 0)
WOOD = (214, 162, 92)
WOOD_DARK = (140, 90, 40)
WOOD_LIGHT = (240, 208, 150)
GREEN_BG = (120, 200, 120)
GOLD = (240, 196, 0)
GOLD_DARK = (150, 110, 0)
STEEL = (112, 120, 136)
STEEL_LIGHT = (200, 206, 216)
BLUE = (0, 64, 200)
LIGHT_BLUE = (96, 160, 255)
NAVY = (0, 0, 128)
SKIN = (250, 200, 160)
PAPER = (255, 255, 255)
LINE = (120, 140, 180)
TRANSPARENT = None              # a sprite pixel that leaves the picture as it is

# The classic 16 colours, for the three 16-colour faces.
PALETTE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

SIZE = 16


def canvas(colour):
    return [[colour] * SIZE for _ in range(SIZE)]


def sprite(img, x0, y0, rows, colours):
    """Draws a character map: each character a colour of `colours`, '.' leaves the pixel."""
    for dy, row in enumerate(rows):
        for dx, ch in enumerate(row):
            if ch == '.':
                continue
            x, y = x0 + dx, y0 + dy
            if 0 <= x < SIZE and 0 <= y < SIZE:
                img[y][x] = colours[ch]


def ring(img, cx, cy, r_out, r_in, colour):
    for y in range(SIZE):
        for x in range(SIZE):
            d = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
            if r_in * r_in <= d <= r_out * r_out:
                img[y][x] = colour


# The seal: a wooden handle standing on its red imprint, a ring with the mark
# of a seal inside.
SEAL = [
    "....kwwk....",
    "...kWwwwk...",
    "....kwwk....",
    "...kwwwwk...",
    "...kWwwwk...",
    "...kWwwwk...",
    "...rrrrrr...",
]
SEAL_COLOURS = {'k': WOOD_DARK, 'w': WOOD, 'W': WOOD_LIGHT, 'r': DEEP_RED}
IMPRINT_MARK = [
    "r.rr",
    "rrr.",
    "r.rr",
    "rrr.",
]


def seal(img, x0=2, ring_colour=RED, mark_colour=RED, wood=True):
    ring(img, x0 + 6, 11.5, 4.6, 3.3, ring_colour)
    sprite(img, x0 + 4, 10, IMPRINT_MARK, {'r': mark_colour})
    if wood:
        sprite(img, x0, 0, SEAL, SEAL_COLOURS)


# A closed padlock, 5 x 6, and an open one whose shackle stands free of the
# body; each drawn with an outline of the background so that it reads over
# what is under it.
PADLOCK = [
    ".sss.",
    "s...s",
    "s...s",
    "kkkkk",
    "kgkgk",
    "kkkkk",
]
OPEN_PADLOCK = [
    ".sss.",
    "s...s",
    "s...s",
    "....s",
    "....s",
    "kkkkk",
    "kgkgk",
    "kkkkk",
]
LOCK_COLOURS = {'s': STEEL, 'k': GOLD, 'g': GOLD_DARK}


def halo(img, x0, y0, rows, colour):
    """The background colour around a sprite's opaque pixels, one pixel wide."""
    opaque = {(x0 + dx, y0 + dy) for dy, row in enumerate(rows) for dx, ch in enumerate(row) if ch != '.'}
    for (x, y) in list(opaque):
        for nx in (x - 1, x, x + 1):
            for ny in (y - 1, y, y + 1):
                if (nx, ny) not in opaque and 0 <= nx < SIZE and 0 <= ny < SIZE:
                    img[ny][nx] = colour


def padlock(img, x0, y0, background, rows=PADLOCK):
    halo(img, x0, y0, rows, background)
    sprite(img, x0, y0, rows, LOCK_COLOURS)


# Version up: three bars stacked, as saved versions.
BARS = [
    "bbbbb",
    ".....",
    "bbbbb",
    ".....",
    "bbbbb",
]


def bars(img, x0, y0, background):
    halo(img, x0, y0, BARS, background)
    sprite(img, x0, y0, BARS, {'b': NAVY})


def stamp_face(kind, background):
    """Kinds 0 to 5: plain, protect, version up, both, version-up protect, all."""
    img = canvas(background)
    seal(img)
    if kind in (2, 3, 4, 5):
        bars(img, 0, 11, background)
    if kind in (1, 3, 5):
        padlock(img, 11, 10, background)
    if kind in (4, 5):
        padlock(img, 11, 0, background)
    return img


# Row-lock stamps: a sheet with one blue row, a grey seal standing on it, a
# padlock; 113 adds bars, 115 a padlock at the top.
def rowlock_face(kind):
    p = PALETTE16
    img = canvas(p[15])
    for x in range(16):
        img[3][x] = p[7]
        img[13][x] = p[7]
    for y in range(16):
        img[y][4] = p[7]
    for y in range(8, 12):
        for x in range(16):
            img[y][x] = p[12]
    sprite(img, 3, 1, SEAL, {'k': p[8], 'w': p[7], 'W': p[15], 'r': p[0]})
    lock = {'s': p[8], 'k': p[3], 'g': p[11]}
    if kind in (7, 8):
        halo(img, 0, 11, BARS, p[15])
        sprite(img, 0, 11, BARS, {'b': p[4]})
    halo(img, 11, 10, PADLOCK, p[15])
    sprite(img, 11, 10, PADLOCK, {'s': p[8], 'k': p[11], 'g': p[3]})
    if kind == 8:
        halo(img, 11, 0, PADLOCK, p[15])
        sprite(img, 11, 0, PADLOCK, {'s': p[8], 'k': p[11], 'g': p[3]})
    return img


SPANNER = [
    "..........s.s.",
    ".........ss.ss",
    ".........sssss",
    "........sssss.",
    ".......sss....",
    "......sss.....",
    ".....sss......",
    "....sss.......",
]
SPANNER_COLOURS = {'s': STEEL}

PERSON = [
    "..kkk..",
    ".kfffk.",
    ".kfffk.",
    ".kfffk.",
    "..kkk..",
    ".bbbbb.",
    "bbbbbbb",
    "bbbbbbb",
]
PERSON_COLOURS = {'k': NAVY, 'f': SKIN, 'b': BLUE}

INFO = [
    ".kkkkk.",
    "kkkwkkk",
    "kkkkkkk",
    "kkwwkkk",
    "kkkwkkk",
    "kkwwwkk",
    ".kkkkk.",
]
INFO_COLOURS = {'k': BLUE, 'w': WHITE}

DOCUMENT = [
    "dddddddd...",
    "dwwwwwwdd..",
    "dwllllwdwd.",
    "dwwwwwwdddd",
    "dwllllllwwd",
    "dwwwwwwwwwd",
    "dwlllllllwd",
    "dwwwwwwwwwd",
    "dwlllllllwd",
    "dwwwwwwwwwd",
    "dwlllllllwd",
    "dwwwwwwwwwd",
    "dwwwwwwwwwd",
    "ddddddddddd",
]
DOCUMENT_COLOURS = {'d': DARK, 'w': PAPER, 'l': LINE}

QUESTION = [
    "...bbbbb...",
    "..bbbbbbb..",
    ".bbb...bbb.",
    ".bbb...bbb.",
    "......bbb..",
    ".....bbb...",
    "....bbb....",
    "....bbb....",
    "....bbb....",
    "...........",
    "....bbb....",
    "....bbb....",
]


def spanner_over(img, background):
    halo(img, 2, 0, SPANNER, background)
    sprite(img, 2, 0, SPANNER, SPANNER_COLOURS)


def face_200():
    # Stamp properties: the seal and a spanner across its top.
    img = canvas(GREY)
    seal(img, x0=0, wood=False)
    spanner_over(img, GREY)
    return img


def face_201():
    # User properties: a person and a spanner.
    img = canvas(GREY)
    sprite(img, 0, 8, PERSON, PERSON_COLOURS)
    spanner_over(img, GREY)
    return img


def face_202():
    # Document properties: a page with an information sign.
    img = canvas(GREY)
    sprite(img, 0, 1, DOCUMENT, DOCUMENT_COLOURS)
    halo(img, 9, 9, INFO, GREY)
    sprite(img, 9, 9, INFO, INFO_COLOURS)
    return img


def face_300():
    # Unprotect: the seal and an open padlock.
    img = canvas(GREY)
    seal(img, x0=0)
    padlock(img, 11, 8, GREY, OPEN_PADLOCK)
    return img


def face_301():
    # Protect: the seal and a closed padlock.
    img = canvas(GREY)
    seal(img, x0=0)
    padlock(img, 11, 10, GREY)
    return img


def face_302():
    # Stamp information: the imprint and an information sign.
    img = canvas(GREY)
    ring(img, 6.5, 6.5, 6.2, 4.6, RED)
    sprite(img, 4, 4, ["r.rrr", "rrr..", "r.rrr", "rrr..", "r.rrr"], {'r': RED})
    halo(img, 9, 9, INFO, GREY)
    sprite(img, 9, 9, INFO, INFO_COLOURS)
    return img


def face_900():
    # Help: a blue question mark.
    img = canvas(GREY)
    sprite(img, 2, 2, QUESTION, {'b': BLUE})
    return img


def faces():
    out = {}
    for kind in range(6):
        out[100 + kind] = (stamp_face(kind, GREY), 24)
        out[120 + kind] = (stamp_face(kind, GREEN_BG), 24)
    for number, kind in ((111, 6), (113, 7), (115, 8)):
        out[number] = (rowlock_face(kind), 4)
    for number, draw in ((200, face_200), (201, face_201), (202, face_202), (300, face_300),
                         (301, face_301), (302, face_302), (900, face_900)):
        out[number] = (draw(), 24)
    return dict(sorted(out.items()))


def bmp(img, bits):
    """A BMP file: BITMAPFILEHEADER, BITMAPINFOHEADER, palette (4-bit only), rows bottom-up."""
    if bits == 24:
        palette = b""
        rows = [b"".join(bytes((b, g, r)) for (r, g, b) in row) for row in img]
    else:
        palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in PALETTE16)
        rows = []
        for row in img:
            idx = [PALETTE16.index(c) for c in row]
            rows.append(bytes((idx[x] << 4) | idx[x + 1] for x in range(0, SIZE, 2)))
    stride = (len(rows[0]) + 3) // 4 * 4
    pixels = b"".join(r + b"\0" * (stride - len(r)) for r in reversed(rows))
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, bits, 0, len(pixels), 2835, 2835,
                       16 if bits == 4 else 0, 0)
    return header + info + palette + pixels


def main():
    for number, (img, bits) in faces().items():
        with open("face%d.bmp" % number, "wb") as f:
            f.write(bmp(img, bits))


if __name__ == "__main__":
    main()
