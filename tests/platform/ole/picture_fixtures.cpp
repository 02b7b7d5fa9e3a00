/*
 * Builds small picture files in memory as test input: BMP, PNG, JPEG, GIF, ICO, EMF and WMF. Many
 * of them carry one shared 4 x 2 colour pattern, or a part of it, so a decoded pixel can be
 * checked against PatternColor. BMP, ICO and WMF bytes are laid down by hand, payload first where
 * a header has to state its size or offset; PNG, JPEG and GIF go through their libraries, and EMF
 * through a metafile surface. WmfBuilder gathers records and adds the headers only in Finish, when
 * the total length is known.
 */
#include "picture_fixtures.h"

#include "platform/gdi/metafile_surface.h"
#include "platform/gdi/raster_surface.h"

#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <stdexcept>

using zm::gdi::ColorRef;
using zm::gdi::Rgb;

namespace {

// Low byte first, as these formats store numbers: 0x1234 becomes 34 12. Bits above the low sixteen
// are dropped.
void U16(Bytes& b, unsigned v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); }
void U32(Bytes& b, std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF); }

void InfoHeader(Bytes& b, int w, int h, int bpp, std::uint32_t compression, std::uint32_t colors)
{
    // Writes the 40-byte BITMAPINFOHEADER, whose field order is fixed. A negative height survives
    // the cast as two's complement, -2 becoming 0xFFFFFFFE, and marks rows stored from the top
    // down.
    U32(b, 40);
    U32(b, static_cast<std::uint32_t>(w));
    U32(b, static_cast<std::uint32_t>(h));
    U16(b, 1);
    U16(b, static_cast<unsigned>(bpp));
    U32(b, compression);
    U32(b, 0);
    U32(b, 0);
    U32(b, 0);
    U32(b, colors);
    U32(b, 0);
}

Bytes FileHeader(std::size_t total, std::size_t offset)
{
    // Makes 14 bytes: signature, file size, four reserved bytes and the offset of the pixels from
    // the start of the file. Both sizes must therefore be known before this is called.
    Bytes b{'B', 'M'};
    U32(b, static_cast<std::uint32_t>(total));
    U32(b, 0);
    U32(b, static_cast<std::uint32_t>(offset));
    return b;
}

const ColorRef kPattern[2][4] = {
    {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 255)},
    {Rgb(0, 0, 0), Rgb(255, 255, 0), Rgb(0, 255, 255), Rgb(255, 0, 255)},
};

// Numbers the pattern row by row, so (1, 1) is 5. The palette loops below undo it with i % 4 and i
// / 4, which makes palette entry i the colour of pixel i.
int PatternIndex(int x, int y) { return y * 4 + x; }

} // namespace

// Indexes the table directly without a check: x must be 0 to 3 and y 0 or 1, with row 0 at the top
// of the picture.
ColorRef PatternColor(int x, int y) { return kPattern[y][x]; }

Bytes MakeBmp24(bool topDown)
{
    Bytes pixels;
    for (int row = 0; row < 2; ++row) {
        // BMP rows normally run bottom to top, so the first stored row is y = 1 unless topDown is
        // set. The height sign written below has to agree with this choice.
        int y = topDown ? row : 1 - row;
        for (int x = 0; x < 4; ++x) {
            ColorRef c = PatternColor(x, y);
            // BMP stores blue, green, red. Four pixels make 12 bytes, already a multiple of four,
            // so the rows need no padding.
            pixels.push_back(zm::gdi::BlueOf(c));
            pixels.push_back(zm::gdi::GreenOf(c));
            pixels.push_back(zm::gdi::RedOf(c));
        }
    }
    // 54 is the 14-byte file header plus the 40-byte info header; with 24 pixel bytes the file is
    // 78 long.
    Bytes b = FileHeader(54 + pixels.size(), 54);
    InfoHeader(b, 4, topDown ? -2 : 2, 24, 0, 0);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

Bytes MakeBmp8()
{
    Bytes table;
    for (int i = 0; i < 8; ++i) {
        ColorRef c = PatternColor(i % 4, i / 4);
        table.insert(table.end(), {zm::gdi::BlueOf(c), zm::gdi::GreenOf(c), zm::gdi::RedOf(c), 0});
    }
    Bytes pixels;
    for (int y : {1, 0})
        for (int x = 0; x < 4; ++x)
            pixels.push_back(static_cast<std::uint8_t>(PatternIndex(x, y)));
    // The colour table sits between header and pixels, so the pixels start at 54 + 8 x 4 = 86.
    Bytes b = FileHeader(54 + table.size() + pixels.size(), 54 + table.size());
    // The final 8 is the count of colours in use; a zero there would tell a reader to expect all
    // 256 table entries.
    InfoHeader(b, 4, 2, 8, 0, 8);
    b.insert(b.end(), table.begin(), table.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

Bytes MakeBmpRle8()
{
    Bytes table;
    for (int i = 0; i < 8; ++i) {
        ColorRef c = PatternColor(i % 4, i / 4);
        table.insert(table.end(), {zm::gdi::BlueOf(c), zm::gdi::GreenOf(c), zm::gdi::RedOf(c), 0});
    }
    // Bottom row as an absolute run, top row as encoded runs of one pixel each.
    Bytes pixels = {0, 4, 4, 5, 6, 7, 0, 0, 1, 0, 1, 1, 1, 2, 1, 3, 0, 0, 0, 1};
    // The stream above reads: 0, 4 opens an absolute run of four indices, 4 to 7; 0, 0 ends the
    // row; four pairs of count 1 give indices 0 to 3; 0, 0 ends that row and 0, 1 ends the bitmap.
    // The absolute run has an even length, so it needs no pad byte.
    Bytes b = FileHeader(54 + table.size() + pixels.size(), 54 + table.size());
    InfoHeader(b, 4, 2, 8, 1, 8);
    b.insert(b.end(), table.begin(), table.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// Writes the pattern at 4, 8, 16, 24 or 32 bits; a depth without its own case below is stored as
// four bytes a pixel. The info block is collected first because the pixel offset depends on its
// length: 16 bits with masks gives 40 + 12 bytes, so pixels start at 66. Masks belong with the
// long header, as the 12-byte core header has no compression field to announce them.
Bytes MakeBmpOfDepth(int bpp, bool bitfields, bool coreHeader)
{
    Bytes info;
    if (coreHeader) {
        U32(info, 12);
        U16(info, 4);
        U16(info, 2);
        U16(info, 1);
        U16(info, static_cast<unsigned>(bpp));
    } else {
        InfoHeader(info, 4, 2, bpp, bitfields ? 3 : 0, bpp <= 8 ? 8 : 0);
    }
    if (bitfields) {
        // The masks follow the header in the order red, green, blue. The 16-bit set gives green
        // six bits, matching the packing in the pixel loop below.
        if (bpp == 16) { U32(info, 0xF800); U32(info, 0x07E0); U32(info, 0x001F); }
        else { U32(info, 0x00FF0000); U32(info, 0x0000FF00); U32(info, 0x000000FF); }
    }
    if (bpp <= 8)
        for (int i = 0; i < 8; ++i) {
            ColorRef c = PatternColor(i % 4, i / 4);
            info.insert(info.end(), {zm::gdi::BlueOf(c), zm::gdi::GreenOf(c), zm::gdi::RedOf(c)});
            // Core-header tables use three bytes a colour; the longer header's tables add a
            // fourth.
            if (!coreHeader)
                info.push_back(0);
        }
    Bytes pixels;
    for (int y : {1, 0}) {
        Bytes row;
        for (int x = 0; x < 4; ++x) {
            ColorRef c = PatternColor(x, y);
            unsigned r = zm::gdi::RedOf(c), g = zm::gdi::GreenOf(c), b = zm::gdi::BlueOf(c);
            switch (bpp) {
            case 4:
                // Two pixels share a byte, the left one in the high half: the bottom row 4, 5, 6,
                // 7 is stored as 0x45, 0x67.
                if (x % 2 == 0) row.push_back(static_cast<std::uint8_t>(PatternIndex(x, y) << 4));
                else row.back() |= static_cast<std::uint8_t>(PatternIndex(x, y));
                break;
            case 8:
                row.push_back(static_cast<std::uint8_t>(PatternIndex(x, y)));
                break;
            case 16: {
                // Packs 5-6-5 with masks and 5-5-5 without, the default layout of a 16-bit BMP.
                // Yellow becomes 0xFFE0 in the first and 0x7FE0 in the second.
                unsigned v = bitfields ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
                                       : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
                U16(row, v);
                break;
            }
            case 24: row.insert(row.end(), {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r)}); break;
            // The fourth byte carries no colour. Being neither 0 nor 255, it would show up in a
            // reader that took it for alpha.
            default: row.insert(row.end(), {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r), 0x5A}); break;
            }
        }
        // Rows must fill whole groups of four bytes. Of the depths handled here only 4 bits needs
        // it, where two bytes grow to four.
        while (row.size() % 4)
            row.push_back(0);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    Bytes b = FileHeader(14 + info.size() + pixels.size(), 14 + info.size());
    b.insert(b.end(), info.begin(), info.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

Bytes MakeBmp(int width, int height, int bpp)
{
    // Rounds a row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which take 16
    // bytes.
    std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
    // Holds the pixel data to 65536 bytes while the header keeps the full dimensions, so a huge
    // picture can be announced without allocating it. Such a file is shorter than its header
    // implies.
    std::size_t size = std::min<std::size_t>(stride * static_cast<std::size_t>(height < 0 ? -height : height), 1 << 16);
    Bytes b = FileHeader(54 + size, 54);
    InfoHeader(b, width, height, bpp, 0, 0);
    b.resize(b.size() + size, 0);
    return b;
}

namespace {

Bytes EncodePng(int w, int h, const std::vector<std::uint8_t>& rgba)
{
    png_image image;
    // The libpng simplified API needs the structure cleared, its opaque pointer above all, before
    // the version and format are set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, this call only reports the size needed; the second call does the writing. A
    // row stride of 0 means tightly packed rows, so rgba must hold w x h x 4 bytes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("png size");
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("png write");
    out.resize(size);
    return out;
}

} // namespace

Bytes MakePng(bool withTransparentPixel, int columns)
{
    // At most four columns, since the colours come from PatternColor. The clear pixel is (2, 1),
    // so it appears only with three columns or more; it keeps its cyan colour and has alpha 0.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < columns; ++x) {
            ColorRef c = PatternColor(x, y);
            bool clear = withTransparentPixel && x == 2 && y == 1;
            rgba.insert(rgba.end(), {zm::gdi::RedOf(c), zm::gdi::GreenOf(c), zm::gdi::BlueOf(c),
                                     static_cast<std::uint8_t>(clear ? 0 : 255)});
        }
    return EncodePng(columns, 2, rgba);
}

Bytes EncodePngRgba(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    return EncodePng(width, height, rgba);
}

Bytes MakeJpeg()
{
    const int w = 64, h = 16;
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    // Set before jpeg_create_compress, which may already report errors through it. The standard
    // handler ends the process on a fatal error, so no failure path follows here.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer, the library allocates the output itself and the caller must
    // release it with free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(w * 3);
    for (int x = 0; x < w; ++x) {
        // Each colour of the top pattern row fills 16 columns. With the default chroma subsampling
        // a coded block is 16 x 16 pixels, so colour edges fall on block borders and do not bleed
        // into each other.
        ColorRef c = PatternColor(x / 16, 0);
        row[3 * x] = zm::gdi::RedOf(c);
        row[3 * x + 1] = zm::gdi::GreenOf(c);
        row[3 * x + 2] = zm::gdi::BlueOf(c);
    }
    // The library advances next_scanline with each row written; the same row is sent 16 times.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // The copy has to wait for jpeg_finish_compress, which flushes the remaining bytes and settles
    // buffer and size, and must come before the free.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

namespace {

int WriteToVector(GifFileType* gif, const GifByteType* data, int count)
{
    // UserData is the vector passed to EGifOpen. Returning the full count tells giflib that the
    // write succeeded.
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}

} // namespace

namespace {

Bytes GifOf(int screenW, int screenH, int left, int top, int w, int h, bool interlace,
            const std::vector<std::vector<int>>& rowsInWriteOrder, int transparent)
{
    // Giflib appends to this vector through the callback until the file is closed, so it must
    // outlive gif. Rows go out in the order given: for an interlaced picture the caller supplies
    // them already reordered, each with at least w indices. A negative transparent leaves the
    // graphics control block out.
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
    GifColorType colors[8];
    for (int i = 0; i < 8; ++i) {
        ColorRef c = PatternColor(i % 4, i / 4);
        colors[i] = GifColorType{zm::gdi::RedOf(c), zm::gdi::GreenOf(c), zm::gdi::BlueOf(c)};
    }
    ColorMapObject* map = GifMakeMapObject(8, colors);
    // Selects GIF89a, which the graphics control extension requires. It comes before the screen
    // descriptor because that call writes the file signature.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, screenW, screenH, 8, 0, map);
    if (transparent >= 0) {
        // Flag bit 0 turns transparency on, the next two bytes are the delay, and the last is the
        // transparent index. The block applies to the image after it, so it is written before the
        // image descriptor.
        GifByteType gcb[4] = {0x01, 0, 0, static_cast<GifByteType>(transparent)};
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gcb);
    }
    EGifPutImageDesc(gif, left, top, w, h, interlace, nullptr);
    for (const std::vector<int>& row : rowsInWriteOrder) {
        std::vector<GifPixelType> line(row.begin(), row.end());
        EGifPutLine(gif, line.data(), w);
    }
    // Closing writes the trailer byte, so the vector is a complete file only after this. The
    // colour map made above is still freed separately.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

} // namespace

Bytes MakeInterlacedGif()
{
    std::vector<std::vector<int>> rows;
    // Interlaced order for eight rows: every eighth from 0, every eighth from 4, every fourth from
    // 2, then every second from 1. Each row holds its own number as colour index, so a correct
    // decoder shows 0 to 7 from top to bottom.
    for (int y : {0, 4, 2, 6, 1, 3, 5, 7})
        rows.push_back({y});
    return GifOf(1, 8, 0, 0, 1, 8, true, rows, -1);
}

Bytes MakeOffsetGif()
{
    // The 4 x 2 image sits at (2, 1) on a 6 x 4 screen, covering columns 2 to 5 and rows 1 and 2
    // and leaving the rest uncovered.
    return GifOf(6, 4, 2, 1, 4, 2, false, {{0, 1, 2, 3}, {4, 5, 6, 7}}, -1);
}

Bytes MakePngIco()
{
    Bytes png = MakePng();
    Bytes b;
    // Icon header: reserved word, type 1 and one entry. The entry states 4 x 2, so the PNG made
    // above must have that size.
    U16(b, 0);
    U16(b, 1);
    U16(b, 1);
    b.insert(b.end(), {4, 2, 0, 0});
    U16(b, 1);
    U16(b, 32);
    U32(b, static_cast<std::uint32_t>(png.size()));
    // The image starts after the 6-byte header and one 16-byte entry.
    U32(b, 22);
    b.insert(b.end(), png.begin(), png.end());
    return b;
}

Bytes MakeGif()
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
    GifColorType colors[8];
    for (int i = 0; i < 8; ++i) {
        ColorRef c = PatternColor(i % 4, i / 4);
        colors[i] = GifColorType{zm::gdi::RedOf(c), zm::gdi::GreenOf(c), zm::gdi::BlueOf(c)};
    }
    ColorMapObject* map = GifMakeMapObject(8, colors);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 4, 2, 8, 0, map);
    // Graphics control: transparent colour index 1 (the green of pixel (1, 0)).
    GifByteType gcb[4] = {0x01, 0, 0, 1};
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gcb);
    EGifPutImageDesc(gif, 0, 0, 4, 2, false, nullptr);
    // Written from the top row down, since the image descriptor declares no interlacing.
    for (int y = 0; y < 2; ++y) {
        GifPixelType line[4];
        for (int x = 0; x < 4; ++x)
            line[x] = static_cast<GifPixelType>(PatternIndex(x, y));
        EGifPutLine(gif, line, 4);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

namespace {

// A 16-colour icon image of size s: colour index 1 (red) everywhere; with halfClear the left
// half is transparent by the AND mask.
Bytes IconImage(int s, bool halfClear, int colourIndex)
{
    Bytes b;
    // An icon's header gives twice the real height, because the colour rows and the mask rows are
    // counted together.
    InfoHeader(b, s, 2 * s, 4, 0, 16);
    for (int i = 0; i < 16; ++i) {
        ColorRef c = i == 1 ? Rgb(255, 0, 0) : i == 2 ? Rgb(0, 0, 255) : Rgb(0, 0, 0);
        b.insert(b.end(), {zm::gdi::BlueOf(c), zm::gdi::GreenOf(c), zm::gdi::RedOf(c), 0});
    }
    // For s = 16 a row is 64 bits, or 8 bytes, all of them used. Multiplying the index by 0x11
    // below puts it in both halves of a byte, so index 2 becomes 0x22. All rows are alike, so the
    // bottom-up order does not matter.
    std::size_t stride = ((static_cast<std::size_t>(s) * 4 + 31) / 32) * 4;
    for (int y = 0; y < s; ++y)
        for (std::size_t i = 0; i < stride; ++i)
            b.push_back(i < static_cast<std::size_t>(s) / 2 ? static_cast<std::uint8_t>(colourIndex * 0x11) : 0);
    // The mask has one bit a pixel, also padded to four bytes: for s = 16 two bytes carry pixels
    // and two are padding.
    std::size_t maskStride = ((static_cast<std::size_t>(s) + 31) / 32) * 4;
    for (int y = 0; y < s; ++y)
        for (std::size_t i = 0; i < maskStride; ++i) {
            std::uint8_t bits = 0;
            for (int k = 0; k < 8; ++k) {
                // The leftmost pixel is the highest bit. With s = 32 and halfClear, columns 0 to
                // 15 are set and each mask row is FF FF 00 00.
                int x = static_cast<int>(i) * 8 + k;
                if (halfClear && x < s / 2)
                    bits |= static_cast<std::uint8_t>(0x80 >> k);
            }
            b.push_back(bits);
        }
    return b;
}

} // namespace

Bytes MakeIco()
{
    // The sizes differ in colour, blue for 16 and red for 32, so the colour shows which image a
    // reader picked.
    Bytes small = IconImage(16, false, 2);
    Bytes large = IconImage(32, true, 1);
    Bytes b;
    U16(b, 0);
    U16(b, 1);
    U16(b, 2);
    // Images follow the header and both 16-byte entries, at 38. The small one takes 40 + 64 + 128
    // + 64 = 296 bytes, so the large one starts at 334. The entries must be listed in the order
    // the images are appended below.
    std::size_t offset = 6 + 2 * 16;
    for (const auto& [img, s] : {std::pair<const Bytes&, int>{small, 16}, std::pair<const Bytes&, int>{large, 32}}) {
        b.push_back(static_cast<std::uint8_t>(s));
        b.push_back(static_cast<std::uint8_t>(s));
        b.push_back(16);
        b.push_back(0);
        U16(b, 1);
        U16(b, 4);
        U32(b, static_cast<std::uint32_t>(img.size()));
        U32(b, static_cast<std::uint32_t>(offset));
        offset += img.size();
    }
    b.insert(b.end(), small.begin(), small.end());
    b.insert(b.end(), large.begin(), large.end());
    return b;
}

Bytes MakeEmf()
{
    zm::gdi::Rect frame{0, 0, 1000, 500};
    auto surface = zm::gdi::CreateMetafileSurface(u"", nullptr, &frame, u"");
    // The fill has the same two-to-one shape as the frame.
    surface->FillRect(zm::gdi::Rect{0, 0, 38, 19}, Rgb(0, 0, 255));
    std::optional<zm::gdi::Metafile> mf = surface->Close();
    if (!mf)
        throw std::runtime_error("emf");
    return mf->Bytes();
}

Bytes MakeTwoColourEmf()
{
    zm::gdi::Rect frame{0, 0, 1000, 500};
    auto surface = zm::gdi::CreateMetafileSurface(u"", nullptr, &frame, u"");
    surface->FillRect(zm::gdi::Rect{0, 0, 19, 19}, Rgb(255, 0, 0));
    // Starts at 19, where the exclusive right edge of the red half ends, so the halves meet
    // without overlapping.
    surface->FillRect(zm::gdi::Rect{19, 0, 38, 19}, Rgb(0, 0, 255));
    std::optional<zm::gdi::Metafile> mf = surface->Close();
    if (!mf)
        throw std::runtime_error("emf");
    return mf->Bytes();
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // Only a failure to open throws here; an existing file at the path is replaced.
    if (!f)
        throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Stores each value as a 16-bit word, low byte first, so -1 becomes FF FF. Words are written as
// given, and the caller must pass them in the record's stored order, often the reverse of the
// drawing call's arguments.
WmfBuilder& WmfBuilder::Add(std::uint16_t function, const std::vector<int>& words)
{
    Bytes params;
    for (int w : words)
        params.insert(params.end(), {static_cast<std::uint8_t>(w & 0xFF), static_cast<std::uint8_t>((w >> 8) & 0xFF)});
    return AddBytes(function, params);
}

WmfBuilder& WmfBuilder::AddBytes(std::uint16_t function, const Bytes& params)
{
    Bytes p = params;
    // Record lengths count 16-bit words, so an odd number of bytes gets one zero more.
    if (p.size() % 2)
        p.push_back(0);
    // The length includes its own two words and the function word: a record with one parameter
    // word has length 4.
    const std::uint32_t words = static_cast<std::uint32_t>(3 + p.size() / 2);
    for (int i = 0; i < 4; ++i)
        m_records.push_back(static_cast<std::uint8_t>(words >> (8 * i)));
    m_records.insert(m_records.end(), {static_cast<std::uint8_t>(function & 0xFF), static_cast<std::uint8_t>(function >> 8)});
    m_records.insert(m_records.end(), p.begin(), p.end());
    return *this;
}

// Leaves the collected records untouched, so it can be called again with another box. Without a
// box the output starts directly at the standard header.
Bytes WmfBuilder::Finish(std::optional<std::array<int, 4>> box, int unitsPerInch, int objects) const
{
    Bytes b;
    auto u16 = [&](int v) { b.insert(b.end(), {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF)}); };
    auto u32 = [&](std::uint32_t v) { u16(int(v & 0xFFFF)); u16(int(v >> 16)); };
    if (box) {
        u32(0x9AC6CDD7);
        u16(0);
        for (int v : *box)
            u16(v);
        u16(unitsPerInch);
        u32(0);
        std::uint16_t sum = 0;
        // The checksum is the exclusive-or of the ten words before it. Indexing from 0 works
        // because b holds nothing but this header so far.
        for (std::size_t i = 0; i < 20; i += 2)
            sum ^= static_cast<std::uint16_t>(b[i] | (b[i + 1] << 8));
        u16(sum);
    }
    // Counts the 18-byte header, the records and the 6-byte end record in words, but not the
    // optional leading header. With no records that is 12.
    const std::uint32_t totalWords = static_cast<std::uint32_t>((18 + m_records.size() + 6) / 2);
    u16(1), u16(9), u16(0x0300), u32(totalWords), u16(objects), u32(0), u16(0);
    b.insert(b.end(), m_records.begin(), m_records.end());
    // The closing record: three words long, function 0.
    u32(3), u16(0);
    return b;
}

Bytes MakeWmf()
{
    const Bytes bmp = MakeBmp24();
    // A metafile record holds the bitmap without its 14-byte file header, starting at the info
    // header.
    const Bytes dib(bmp.begin() + 14, bmp.end());
    Bytes params;
    // SRCCOPY, DIB_RGB_COLORS, source 2 high 4 wide at 0,0, destination 2 high 4 wide at 0,0.
    for (int w : {0x0020, 0x00CC, 0, 2, 4, 0, 0, 2, 4, 0, 0})
        params.insert(params.end(), {static_cast<std::uint8_t>(w & 0xFF), static_cast<std::uint8_t>(w >> 8)});
    params.insert(params.end(), dib.begin(), dib.end());
    WmfBuilder w;
    // Sets the mapping mode, window origin and window extent before the bitmap is drawn. The
    // extent is given height first, so {2, 4} is 4 wide and 2 high, matching the box passed to
    // Finish.
    w.Add(0x0103, {8}).Add(0x020B, {0, 0}).Add(0x020C, {2, 4}).AddBytes(0x0F43, params);
    return w.Finish(std::array<int, 4>{0, 0, 4, 2}, 96, 0);
}
