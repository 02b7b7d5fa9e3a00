// The mark of an approval-stamp record whose kind is unknown or damaged: a red disc with
// a white cross, 16 x 16 pixels. Drawn by icons/draw_record_icons.py.
#pragma once

#include <cstdint>
#include <span>

// The PNG bytes of the mark.
std::span<const std::uint8_t> DamagedRecordImage();
