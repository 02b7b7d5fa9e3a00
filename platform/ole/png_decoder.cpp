/*
 * Decodes a PNG held in memory through libpng's simplified API: read the header, size the raster,
 * choose an output format, then read the pixels. An image without alpha goes straight into the
 * bitmap; one with alpha passes through a temporary buffer that is split into colours and a mask
 * of one byte per pixel. libpng converts to 8-bit BGR or BGRA itself, so no source colour type
 * needs its own path.
 */
#include "platform/ole/picture_decoder.h"

#include <png.h>

#include <cstring>

ComResult DecodePng(std::span<const std::uint8_t> bytes, DecodedRaster& out)
{
    png_image image;
    // libpng requires the structure to be zeroed, with version set, before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return InvalidPicture(u"The PNG file is damaged.");
    // The size is known from the header: check it before anything is decoded.
    if (ComResult sized = MakeRaster(static_cast<int>(std::min<png_uint_32>(image.width, INT32_MAX)),
                                     static_cast<int>(std::min<png_uint_32>(image.height, INT32_MAX)), out);
        sized.Failed()) {
        // Giving up between begin and finish leaves libpng's state allocated, so it has to be
        // freed here.
        png_image_free(&image);
        return sized;
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    if (!(image.format & PNG_FORMAT_FLAG_ALPHA)) {
        // Opaque: decoded straight into the bitmap, bottom row first (a negative row stride).
        image.format = PNG_FORMAT_BGR;
        auto stride = static_cast<png_int_32>(out.bitmap.Stride());
        if (!png_image_finish_read(&image, nullptr, out.bitmap.Bits().data(), -stride, nullptr)) {
            png_image_free(&image);
            return InvalidPicture(u"The PNG file is damaged.");
        }
        return ComResult::Ok();
    }
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return InvalidPicture(u"The PNG file is damaged.");
    }
    const std::size_t stride = PNG_IMAGE_ROW_STRIDE(image);
    bool anyTransparent = false;
    out.mask.assign(static_cast<std::size_t>(w) * h, 1);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = pixels.data() + stride * static_cast<std::size_t>(y);
        std::uint8_t* dst = out.bitmap.Row(y);
        std::uint8_t* mask = out.mask.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = src[4 * x];
            dst[3 * x + 1] = src[4 * x + 1];
            dst[3 * x + 2] = src[4 * x + 2];
            // The mask has no half tones: alpha 127 becomes transparent and 128 stays opaque.
            if (src[4 * x + 3] < 128) {
                mask[x] = 0;
                anyTransparent = true;
            }
        }
    }
    if (!anyTransparent)
        out.mask.clear();
    return ComResult::Ok();
}
