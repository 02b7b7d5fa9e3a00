/*
 * Decodes the first image of a GIF held in memory into a 24-bit raster with a transparency mask.
 * giflib pulls its input through ReadFromMemory, and DecodeGif walks the records, remembering the
 * transparent colour from the extensions until an image descriptor arrives. It then sizes the
 * raster, expands each line of palette indexes into pixels and returns without looking at later
 * records.
 */
#include "platform/ole/picture_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace {

struct Source {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

// Returns fewer bytes than asked at the end of the data, which is how giflib learns that the input
// is over. A negative count is taken as zero.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int count)
{
    auto* src = static_cast<Source*>(gif->UserData);
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), src->bytes.size() - src->position);
    std::memcpy(buffer, src->bytes.data() + src->position, n);
    src->position += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

ComResult Damaged() { return InvalidPicture(u"The GIF file is damaged."); }

} // namespace

// The first image of the file on its logical screen; pixels outside it and of the
// transparent colour are transparent. Only that image is decoded.
ComResult DecodeGif(std::span<const std::uint8_t> bytes, DecodedRaster& out)
{
    // Declared before the decoder so that it is destroyed after it: giflib keeps a pointer to it
    // for its reads.
    Source source{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, ReadFromMemory, &error));
    if (!gif)
        return Damaged();
    int transparent = -1;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return Damaged();
        if (record == TERMINATE_RECORD_TYPE)
            return Damaged();   // no image at all
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* data = nullptr;
            if (DGifGetExtension(gif.get(), &code, &data) == GIF_ERROR)
                return Damaged();
            // giflib puts the block length in data[0], so the block itself starts at data[1]. With
            // the bytes 4, 1, 0, 0, 7 the low flag bit is set and index 7 is transparent. A later
            // control block without the flag sets -1 again, which matches no pixel index.
            if (code == GRAPHICS_EXT_FUNC_CODE && data && data[0] >= 4)
                transparent = (data[1] & 1) ? data[4] : -1;
            // The remaining sub-blocks must be read up to the null that ends them, or the next
            // record would be looked for in the middle of this one.
            while (data) {
                if (DGifGetExtensionNext(gif.get(), &data) == GIF_ERROR)
                    return Damaged();
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
            return Damaged();
        const GifImageDesc& d = gif->Image;
        // The screen grows to hold an image that sticks out of it, so putRow stays inside the
        // raster. A screen 100 wide with an image 20 wide at left 90 becomes 110 wide.
        int screenW = std::max<int>(gif->SWidth, d.Left + d.Width);
        int screenH = std::max<int>(gif->SHeight, d.Top + d.Height);
        if (d.Width <= 0 || d.Height <= 0)
            return Damaged();
        if (ComResult sized = MakeRaster(screenW, screenH, out); sized.Failed())
            return sized;
        // The image's own colour table goes before the one shared by the file.
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map || !map->Colors || map->ColorCount <= 0)
            return InvalidPicture(u"The GIF file has no colour table.");
        std::vector<GifPixelType> line(static_cast<std::size_t>(d.Width));
        // Every pixel starts as transparent, and putRow sets 1 where it draws.
        out.mask.assign(static_cast<std::size_t>(screenW) * screenH, 0);
        auto putRow = [&](int row) {
            int y = d.Top + row;
            std::uint8_t* dst = out.bitmap.Row(y);
            std::uint8_t* mask = out.mask.data() + static_cast<std::size_t>(y) * screenW;
            for (int i = 0; i < d.Width; ++i) {
                int x = d.Left + i;
                int index = line[static_cast<std::size_t>(i)];
                if (index == transparent)
                    continue;
                // An index beyond the table takes the first colour instead of reading past the
                // end.
                const GifColorType& c = map->Colors[index < map->ColorCount ? index : 0];
                dst[3 * x] = c.Blue;
                dst[3 * x + 1] = c.Green;
                dst[3 * x + 2] = c.Red;
                mask[x] = 1;
            }
        };
        if (d.Interlace) {
            // Interlaced lines arrive in four passes. For a height of 10 the rows are 0, 8, then
            // 4, then 2, 6, then 1, 3, 5, 7, 9.
            static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int row = kStart[pass]; row < d.Height; row += kStep[pass]) {
                    if (DGifGetLine(gif.get(), line.data(), d.Width) == GIF_ERROR)
                        return Damaged();
                    putRow(row);
                }
        } else {
            for (int row = 0; row < d.Height; ++row) {
                if (DGifGetLine(gif.get(), line.data(), d.Width) == GIF_ERROR)
                    return Damaged();
                putRow(row);
            }
        }
        DropFullMask(out);
        return ComResult::Ok();
    }
}
