// The seal control module's images: the toolbox bitmap 101 (16 x 16, a 24-bit BMP file
// image, named by the ToolboxBitmap32 registration) and the module icon 204 that the About
// box shows (32 x 32 and 16 x 16 PNG images in 16 colours). Drawn by icons/draw_resources.py;
// the build embeds its files.
#pragma once

#include <cstdint>
#include <span>

inline constexpr int kToolboxBitmapID = 101;
inline constexpr int kModuleIconID = 204;

// The bytes of one image; empty for an id or size that does not exist.
std::span<const std::uint8_t> ImpreskResourceImage(int nResourceID, int nSize);
