// MemoryPngCodec: encodes the seal's packed bitmap (information header and bottom-up B G R
// rows) as a PNG in memory: IHDR (8-bit RGB, no interlace), IDAT and IEND, nothing else.
// libpng's errors end the encoding through its setjmp handler and leave the message here;
// they never end the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace impresk {

class MemoryPngCodec {
public:
    // The encoder of the calling thread, made on first use. Controls are apartment-threaded,
    // so each thread's controls share one.
    static MemoryPngCodec& Instance();

    // The PNG bytes of a packed bitmap; empty when the bitmap is not a bottom-up 24-bit one
    // that fits its size, or when libpng reports an error (see ErrorText()).
    std::vector<std::uint8_t> EncodeDibToPng(std::span<const std::uint8_t> packedDib);

    // The last error of the library or of the input check, at most 255 characters.
    const std::string& ErrorText() const { return m_errorText; }

private:
    friend struct PngCallbacks;
    bool Encode(std::uint8_t** rows, std::uint32_t width, std::uint32_t height);

    std::vector<std::uint8_t> m_output;
    std::size_t m_position = 0;
    std::string m_errorText;
};

} // namespace impresk
