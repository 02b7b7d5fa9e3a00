#!/usr/bin/env python3
"""Draws the add-in's icon (a red seal: a ring round a stamp mark) as a 32 x 32 RGBA PNG
image and writes it with the C++ source that embeds it.

Run from this folder: python3 draw_addin_icon.py
"""
from rgba_icon import png, supersampled, write

SIZE = 32
RED = (200, 28, 36)


def inside(x, y):
    """Whether the point (in pixels, 0..32) is ink."""
    dx, dy = x - 16, y - 16
    r2 = dx * dx + dy * dy
    if 12.5 ** 2 <= r2 <= 15.0 ** 2:
        return True
    # The mark: a frame with a cross inside, as a seal's characters stand in a box.
    if 9 <= x <= 23 and 9 <= y <= 23:
        if x <= 11 or x >= 21 or y <= 11 or y >= 21:
            return True
        if 15 <= x <= 17 or 15 <= y <= 17:
            return True
    return False


def main():
    # Pixels without ink keep the red, fully transparent.
    rows = supersampled(SIZE, lambda x, y: RED if inside(x, y) else None, clear=RED + (0,))
    write("addin_icon_32.png", png(rows), "draw_addin_icon.py", "../addin_icon_image.cpp",
          "dialogs/addin_icon_image.h", "kAddInIcon32", "AddInIconImage")


if __name__ == "__main__":
    main()
