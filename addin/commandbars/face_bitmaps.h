// The button faces of the add-in file: bitmap resources of 16 x 16 pixels, 24-bit
// except the row-lock faces 111, 113 and 115, which have 16 colours. The pictures
// are drawn by faces/draw_faces.py; the build embeds its BMP files.
#pragma once

#include <cstdint>
#include <span>

// The BMP file bytes of one face; empty for a number or size the add-in file does not hold.
std::span<const std::uint8_t> FaceBitmap(int nBitmapID, int nSize = 16);
// Every face number, ascending.
std::span<const int> FaceBitmapNumbers();
