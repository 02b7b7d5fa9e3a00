// Walks the records of an EMF file for the tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace zm::gdi::testing {

struct EmfRecord {
    std::uint32_t type;
    std::vector<std::uint8_t> bytes;   // the whole record
    // Answers 0 if the four bytes do not all lie inside the record. Copying avoids a misaligned
    // read.
    std::uint32_t U32(size_t at) const
    {
        std::uint32_t v = 0;
        if (at + 4 <= bytes.size())
            std::memcpy(&v, bytes.data() + at, 4);
        return v;
    }
    std::int32_t I32(size_t at) const { return std::int32_t(U32(at)); }
};

inline std::vector<EmfRecord> WalkEmf(const std::vector<std::uint8_t>& file)
{
    std::vector<EmfRecord> out;
    size_t at = 0;
    while (at + 8 <= file.size()) {
        std::uint32_t type, size;
        std::memcpy(&type, file.data() + at, 4);
        std::memcpy(&size, file.data() + at + 4, 4);
        // The size includes the 8 byte header, so records of 8 and 20 bytes start at 0 and 8. A
        // smaller size, or one past the end, stops the walk; the records before it are kept.
        if (size < 8 || at + size > file.size())
            break;
        out.push_back(EmfRecord{type, std::vector<std::uint8_t>(file.begin() + at, file.begin() + at + size)});
        at += size;
    }
    return out;
}

} // namespace zm::gdi::testing
