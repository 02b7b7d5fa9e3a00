#!/usr/bin/env python3
"""Draws the first picture of the approval-stamp image list, the mark of a record whose
kind is unknown or damaged (a red disc with a white cross), as a 16 x 16 RGBA PNG image,
and writes it with the C++ source that embeds it. The other six pictures of the list
are the stamp button's approval faces (addin/commandbars/faces).

Run from this folder: python3 draw_record_icons.py
"""
from rgba_icon import png, supersampled, write

SIZE = 16
RED = (204, 0, 0)
DEEP_RED = (136, 0, 0)
WHITE = (255, 255, 255)


def colour_at(x, y):
    """The colour of a point (in pixels, 0..16), None outside the disc."""
    dx, dy = x - 8, y - 8
    r2 = dx * dx + dy * dy
    if r2 > 7.5 ** 2:
        return None
    # The cross: two bars along the diagonals, 1.6 pixels thick, inside a radius of 4.6.
    if r2 <= 4.6 ** 2 and (abs(dx - dy) <= 1.6 or abs(dx + dy) <= 1.6):
        return WHITE
    return DEEP_RED if r2 > 6.5 ** 2 else RED


def main():
    write("damaged_record_16.png", png(supersampled(SIZE, colour_at)), "draw_record_icons.py",
          "../damaged_record_image.cpp", "dialogs/damaged_record_image.h", "kDamagedRecord16",
          "DamagedRecordImage")


if __name__ == "__main__":
    main()
