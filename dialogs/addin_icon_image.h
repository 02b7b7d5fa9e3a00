// The add-in's icon, 32 x 32 pixels, as the about box shows it. Drawn by
// icons/draw_addin_icon.py.
#pragma once

#include <cstdint>
#include <span>

// The PNG bytes of the icon.
std::span<const std::uint8_t> AddInIconImage();
