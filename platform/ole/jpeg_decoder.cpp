#include "platform/ole/picture_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void OnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void OnMessage(j_common_ptr, int) {}   // warnings of damaged but readable files stay quiet

// The decoding steps between setjmp and the library calls hold only trivial objects, so the
// jump out of an error leaves nothing undestroyed; the rows go to storage owned outside.
bool DecodeInto(std::span<const std::uint8_t> bytes, jpeg_decompress_struct& info, DecodedRaster& out,
                std::vector<std::uint8_t>& row, bool& sizeRefused)
{
    ErrorManager* errors = reinterpret_cast<ErrorManager*>(info.err);
    if (setjmp(errors->jump))
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    if (info.image_width > static_cast<JDIMENSION>(kMaxPictureDimension) ||
        info.image_height > static_cast<JDIMENSION>(kMaxPictureDimension) || info.image_width == 0 ||
        info.image_height == 0) {
        sizeRefused = true;
        return false;
    }
    // The result lives only within this statement, so no jump can pass over it.
    if (MakeRaster(static_cast<int>(info.image_width), static_cast<int>(info.image_height), out).Failed()) {
        sizeRefused = true;
        return false;
    }
    jpeg_start_decompress(&info);
    const unsigned w = info.output_width;
    row.resize(static_cast<std::size_t>(w) * (cmyk ? 4 : 3));
    while (info.output_scanline < info.output_height) {
        unsigned y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        std::uint8_t* dst = out.bitmap.Row(static_cast<int>(y));
        if (!cmyk) {
            std::copy(row.begin(), row.begin() + 3 * w, dst);
            continue;
        }
        // Adobe writes CMYK inverted: each channel is already 255 - ink.
        for (unsigned x = 0; x < w; ++x) {
            unsigned c = row[4 * x], m = row[4 * x + 1], ye = row[4 * x + 2], k = row[4 * x + 3];
            dst[3 * x] = static_cast<std::uint8_t>(ye * k / 255);
            dst[3 * x + 1] = static_cast<std::uint8_t>(m * k / 255);
            dst[3 * x + 2] = static_cast<std::uint8_t>(c * k / 255);
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

ComResult DecodeJpeg(std::span<const std::uint8_t> bytes, DecodedRaster& out)
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = OnMessage;
    std::vector<std::uint8_t> row;
    bool sizeRefused = false;
    bool ok = DecodeInto(bytes, info, out, row, sizeRefused);
    const int width = static_cast<int>(info.image_width), height = static_cast<int>(info.image_height);
    jpeg_destroy_decompress(&info);
    if (sizeRefused)
        return MakeRaster(width, height, out);   // says which limit the size passes
    return ok ? ComResult::Ok() : InvalidPicture(u"The JPEG file is damaged.");
}
