// Tiny pictures of every format StdPicture loads, made in memory for the tests: each shows the
// same 4 × 2 pattern (top row red, green, blue, white; bottom row black, yellow, cyan, magenta)
// unless said otherwise.
#pragma once

#include "platform/gdi/color.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The pattern's colour at (x, y), y from the top.
zm::gdi::ColorRef PatternColor(int x, int y);
constexpr int kPatternWidth = 4;
constexpr int kPatternHeight = 2;

Bytes MakeBmp24(bool topDown = false);
Bytes MakeBmp8();           // with a colour table
Bytes MakeBmpRle8();
// The pattern at 4, 16 (5-5-5, or 5-6-5 with bitfields), 24 (with coreHeader the 12-byte
// header) or 32 bits a pixel.
Bytes MakeBmpOfDepth(int bpp, bool bitfields = false, bool coreHeader = false);
Bytes MakeBmp(int width, int height, int bpp);   // header only plus zero pixels: size tests
Bytes MakePng(bool withTransparentPixel = false, int columns = kPatternWidth);
Bytes EncodePngRgba(int width, int height, const std::vector<std::uint8_t>& rgba);
Bytes MakeJpeg();           // solid 16 × 16 blocks of the pattern's top row colours (lossy)
Bytes MakeGif();            // pixel (1, 0) transparent
// 1 × 8, interlaced: row y has the colour of pattern index y.
Bytes MakeInterlacedGif();
// The pattern placed at (2, 1) on a 6 × 4 logical screen.
Bytes MakeOffsetGif();
// An icon whose one entry is the pattern as PNG.
Bytes MakePngIco();
Bytes MakeIco();            // 16-colour 32 × 32 and 16 × 16 images; the 32 × 32 one has a transparent left half
Bytes MakeEmf();            // a filled rectangle, frame 1000 × 500 HIMETRIC
Bytes MakeTwoColourEmf();   // left half red, right half blue, frame 1000 × 500 HIMETRIC

// Builds a Windows metafile record by record, each parameter one 16-bit word as stored.
class WmfBuilder {
public:
    WmfBuilder& Add(std::uint16_t function, const std::vector<int>& words);
    WmfBuilder& AddBytes(std::uint16_t function, const Bytes& params);
    // With a placeable header of box {left, top, right, bottom} at unitsPerInch, or plain; the
    // header announces `objects` object slots. EOF is added.
    Bytes Finish(std::optional<std::array<int, 4>> box, int unitsPerInch, int objects) const;
    // A colour as the two words a record stores it in.
    static std::vector<int> Color(zm::gdi::ColorRef c) { return {int(c & 0xFFFF), int(c >> 16)}; }

private:
    Bytes m_records;
};
// The pattern drawn by a STRETCHDIB record onto a 4 × 2 window, 96 units an inch.
Bytes MakeWmf();

void WriteFile(const std::string& path, const Bytes& bytes);
