// The user-certification icons of the add-in file: 101 and 102 for a local
// account, 201 and 202 for a domain account (the first of each pair for the
// caption corner, the second for the name corner), each a 32 x 32 and a
// 16 x 16 image in 16 colours. The images are drawn by icons/draw_icons.py; the
// build embeds its PNG files.
#pragma once

#include <cstdint>
#include <span>

// The PNG bytes of one image; empty for an id or size that does not exist.
std::span<const std::uint8_t> CertifyIconImage(int nIconID, int nSize);
