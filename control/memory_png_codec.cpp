#include "control/memory_png_codec.h"

#include "control/bmp_file_image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace impresk {

namespace {

constexpr std::size_t kMaxErrorText = 255;

std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

std::uint16_t Read16(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint16_t(b[at] | b[at + 1] << 8);
}

} // namespace

struct PngCallbacks {
    static void Write(png_structp png, png_bytep data, std::size_t length)
    {
        auto* codec = static_cast<MemoryPngCodec*>(png_get_io_ptr(png));
        std::size_t need = codec->m_position + length;
        bool room = need <= codec->m_output.size();
        if (!room) {
            try {
                codec->m_output.resize(std::max(need, codec->m_output.size() * 2));
                room = true;
            } catch (...) {
                // reported below: png_error must not leave from inside a handler
            }
        }
        if (!room) png_error(png, "out of memory for the PNG output");
        std::memcpy(codec->m_output.data() + codec->m_position, data, length);
        codec->m_position = need;
    }
    static void Flush(png_structp) {}
    static void Error(png_structp png, png_const_charp message)
    {
        auto* codec = static_cast<MemoryPngCodec*>(png_get_error_ptr(png));
        codec->m_errorText.assign(message ? message : "", 0, kMaxErrorText);
        png_longjmp(png, 1);
    }
    // Kept with the codec's text instead of the library's default print to stderr: a
    // warning about an odd input goes with the failure it leads to, if any.
    static void Warning(png_structp png, png_const_charp message)
    {
        auto* codec = static_cast<MemoryPngCodec*>(png_get_error_ptr(png));
        if (codec->m_errorText.empty()) codec->m_errorText.assign(message ? message : "", 0, kMaxErrorText);
    }
};

MemoryPngCodec& MemoryPngCodec::Instance()
{
    thread_local MemoryPngCodec codec;
    return codec;
}

std::vector<std::uint8_t> MemoryPngCodec::EncodeDibToPng(std::span<const std::uint8_t> dib)
{
    m_errorText.clear();
    if (dib.size() < BmpFileImage::kInfoHeaderSize || Read32(dib, 0) != BmpFileImage::kInfoHeaderSize) {
        m_errorText = "not a packed bitmap";
        return {};
    }
    const auto width = std::int32_t(Read32(dib, 4));
    const auto height = std::int32_t(Read32(dib, 8));
    auto image = BmpFileImage::ImageSize(width, height);
    if (Read16(dib, 14) != 24 || Read32(dib, 16) != 0 || !image ||
        *image > dib.size() - BmpFileImage::kInfoHeaderSize) {
        m_errorText = "the bitmap is not a bottom-up 24-bit one that fits its size";
        return {};
    }

    // PNG row 0 is the bitmap's last stored row. libpng only reads through these pointers.
    const std::size_t stride = BmpFileImage::RowStride(width);
    auto* pixels = const_cast<std::uint8_t*>(dib.data() + BmpFileImage::kInfoHeaderSize);
    std::vector<std::uint8_t*> rows(static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y) rows[std::size_t(y)] = pixels + std::size_t(height - 1 - y) * stride;

    m_position = 0;
    if (m_output.size() < dib.size()) m_output.resize(dib.size());
    if (!Encode(rows.data(), std::uint32_t(width), std::uint32_t(height))) return {};
    return std::vector<std::uint8_t>(m_output.begin(), m_output.begin() + std::ptrdiff_t(m_position));
}

// Only plain values live across setjmp here, so the jump back skips no destructor.
bool MemoryPngCodec::Encode(std::uint8_t** rows, std::uint32_t width, std::uint32_t height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, &PngCallbacks::Error,
                                              &PngCallbacks::Warning);
    if (!png) {
        m_errorText = "the PNG library could not start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        m_errorText = "the PNG library could not start";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, this, &PngCallbacks::Write, &PngCallbacks::Flush);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A seal is a few flat colours: the fastest deflate level with no row filter packs it
    // smaller than the defaults do, at a quarter of their time.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_bgr(png);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace impresk
