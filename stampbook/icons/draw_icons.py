#!/usr/bin/env python3
"""Draws the four user-certification icons (local and domain account, for the
caption corner and the name corner) as 16-colour PNG images of 32 x 32 and
16 x 16 pixels, and writes them beside this script; the build embeds them
(stampbook/CMakeLists.txt).

Run from this folder: python3 draw_icons.py
"""
import struct
import zlib

# The 16 colours of the classic palette; index 0 is transparent.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
CLEAR, NAVY, GREEN, BLUE, WHITE, TEAL, GREY, DARK, YELLOW = 0, 4, 2, 12, 15, 6, 7, 8, 11


def canvas(size):
    return [[CLEAR] * size for _ in range(size)]


def disc(img, cx, cy, r, colour):
    for y in range(len(img)):
        for x in range(len(img)):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                img[y][x] = colour


def rect(img, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(len(img), y1)):
        for x in range(max(0, x0), min(len(img), x1)):
            img[y][x] = colour


def person(img, s, colour):
    # Head and shoulders, scaled from the 32-pixel drawing.
    k = s / 32.0
    disc(img, 16 * k, 11 * k, 6 * k, colour)
    for y in range(int(19 * k), s):
        half = (10 + (y - 19 * k) * 0.6) * k if k == 1 else 10 * k + (y - 19 * k) * 0.6
        for x in range(s):
            if abs(x + 0.5 - 16 * k) <= half:
                img[y][x] = colour


def check(img, s, corner_top):
    # A green tick in a white badge: bottom-left for the caption icon, top-left for the name icon.
    k = s / 32.0
    r = 7 * k
    cx = 8 * k
    cy = 8 * k if corner_top else s - 8 * k
    disc(img, cx, cy, r, WHITE)
    disc(img, cx, cy, r - max(1, k), GREEN)
    pts = [(-3, 0), (-2, 1), (-1, 2), (0, 1), (1, 0), (2, -1), (3, -2)]
    for dx, dy in pts:
        for t in range(max(1, int(2 * k))):
            x = int(cx + dx * k)
            y = int(cy + dy * k) + t - int(k)
            if 0 <= x < s and 0 <= y < s:
                img[y][x] = WHITE
                if k > 0.6 and x + 1 < s:
                    img[y][x + 1] = WHITE


def network(img, s, corner_top):
    # Three linked boxes in a yellow badge: the domain account mark.
    k = s / 32.0
    cx = 8 * k
    cy = 8 * k if corner_top else s - 8 * k
    disc(img, cx, cy, 7 * k, DARK)
    disc(img, cx, cy, 7 * k - max(1, k), YELLOW)
    b = max(1, int(2 * k))
    for bx, by in ((0, -3), (-3, 2), (3, 2)):
        x, y = int(cx + bx * k), int(cy + by * k)
        rect(img, x - b // 2 - (0 if b == 1 else 0), y - b // 2, x - b // 2 + b, y - b // 2 + b, NAVY)
    rect(img, int(cx - 3 * k), int(cy + 2 * k), int(cx + 3 * k) + 1, int(cy + 2 * k) + 1, NAVY)
    rect(img, int(cx), int(cy - 3 * k), int(cx) + 1, int(cy + 2 * k), NAVY)


def icon(size, domain, corner_top):
    img = canvas(size)
    person(img, size, NAVY if domain else BLUE)
    (network if domain else check)(img, size, corner_top)
    return img


def png(img):
    size = len(img)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b""
    for row in img:
        raw += b"\0" + bytes((row[x] << 4) | row[x + 1] for x in range(0, size, 2))
    plte = b"".join(bytes(c) for c in PALETTE)
    trns = bytes([0])  # index 0 transparent, every other colour opaque
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0)) +
            chunk(b"PLTE", plte) + chunk(b"tRNS", trns) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


ICONS = {101: (False, False), 102: (False, True), 201: (True, False), 202: (True, True)}


def main():
    for ident, (domain, top) in ICONS.items():
        for size in (32, 16):
            with open("icon%d_%d.png" % (ident, size), "wb") as f:
                f.write(png(icon(size, domain, top)))


if __name__ == "__main__":
    main()
