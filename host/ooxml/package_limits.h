// What a package may hold before it is refused as hostile: a zip bomb or a flood of entries.
#pragma once

#include <cstdint>

namespace zm::ooxml {

struct PackageLimits {
    std::uint64_t maxEntries = 10000;
    // Sum of the parts' expanded sizes.
    std::uint64_t maxTotalExpanded = 1024ull * 1024 * 1024;
    // Expanded size over compressed size, checked for parts above ratioFloor bytes.
    std::uint64_t maxRatio = 200;
    std::uint64_t ratioFloor = 1024ull * 1024;
};

} // namespace zm::ooxml
