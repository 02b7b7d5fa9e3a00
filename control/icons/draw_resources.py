#!/usr/bin/env python3
"""Draws the seal control's own images: the toolbox bitmap 101 (16 x 16, a 24-bit
BMP on the grey toolbox face) and the module icon 204 that the About box shows
(32 x 32 and 16 x 16, 16-colour PNG with a transparent ground), and writes them
beside this script; the build embeds them (control/CMakeLists.txt).

Run from this folder: python3 draw_resources.py
"""
import struct
import zlib

# The 16 colours of the classic palette; index 0 is transparent in the icons.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
CLEAR, MAROON, GREY, DARK, RED, WHITE = 0, 1, 7, 8, 9, 15


def canvas(size, ground):
    return [[ground] * size for _ in range(size)]


def ring(img, cx, cy, outer, inner, colour):
    for y in range(len(img)):
        for x in range(len(img)):
            d = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
            if inner * inner <= d <= outer * outer:
                img[y][x] = colour


def rect(img, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(len(img), y1)):
        for x in range(max(0, x0), min(len(img), x1)):
            img[y][x] = colour


def seal(img, s):
    # A round red seal with its frame and three bands of text strokes, as the
    # control draws a stamp of type 7.
    k = s / 32.0
    c = s / 2.0
    ring(img, c, c, 15 * k, 12.5 * k if s >= 32 else 12 * k, RED)
    band = max(1, int(round(1.5 * k)))
    for y in (11 * k, 20 * k):
        rect(img, int(c - 11 * k), int(y), int(c + 11 * k) + 1, int(y) + max(1, band // 2 + (s >= 32)), RED)
    for y0, half in ((6 * k, 4 * k), (14 * k, 7 * k), (23 * k, 4 * k)):
        rect(img, int(c - half), int(y0), int(c + half), int(y0) + band, MAROON if s < 32 else RED)


def toolbox_bitmap():
    size = 16
    img = canvas(size, GREY)
    seal(img, size)
    # A 24-bit bottom-up BMP, rows padded to four bytes (48 bytes a row here).
    rows = b""
    for row in reversed(img):
        line = b"".join(bytes((PALETTE[i][2], PALETTE[i][1], PALETTE[i][0])) for i in row)
        rows += line + b"\0" * ((4 - len(line) % 4) % 4)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    return head + info + rows


def png(img):
    size = len(img)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b""
    for row in img:
        raw += b"\0" + bytes((row[x] << 4) | row[x + 1] for x in range(0, size, 2))
    plte = b"".join(bytes(c) for c in PALETTE)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0)) +
            chunk(b"PLTE", plte) + chunk(b"tRNS", bytes([0])) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def module_icon(size):
    img = canvas(size, CLEAR)
    seal(img, size)
    return png(img)


def main():
    images = [("toolbox101_16.bmp", toolbox_bitmap()),
              ("icon204_32.png", module_icon(32)),
              ("icon204_16.png", module_icon(16))]
    for name, data in images:
        with open(name, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
