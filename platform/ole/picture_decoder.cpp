/*
 * Picks the decoder for a picture by the first bytes of its data and collects the outcome in one
 * DecodedPicture. Raster formats fill raster, while each metafile kind fills its own optional
 * member, so type tells a reader which member holds the picture. A decoder's failure ends the call
 * before the result is handed over.
 */
#include "platform/ole/picture_decoder.h"

#include <algorithm>
#include <cstring>

namespace {

// The size test comes first, so data shorter than the signature, even empty data, is simply no
// match.
bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> sig)
{
    return bytes.size() >= sig.size() && std::equal(sig.begin(), sig.end(), bytes.begin());
}

} // namespace

ComResult InvalidPicture(std::u16string description)
{
    return ComResult::Fail(CTL_E_INVALIDPICTURE, std::move(description));
}

ComResult MakeRaster(int width, int height, DecodedRaster& out)
{
    return zm::gdi::MakeDibRaster(width, height, kMaxPictureDimension, out);
}

ComResult DecodePicture(std::span<const std::uint8_t> bytes, DecodedPicture& out)
{
    DecodedPicture result;
    // The EMF branch assigns this only on failure, so it relies on a default ComResult not
    // counting as failed.
    ComResult decoded;
    if (StartsWith(bytes, {'B', 'M'})) {
        result.type = PICTYPE_BITMAP;
        decoded = DecodeBmp(bytes, result.raster);
    } else if (StartsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) {
        result.type = PICTYPE_BITMAP;
        decoded = DecodePng(bytes, result.raster);
    } else if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) {
        result.type = PICTYPE_BITMAP;
        decoded = DecodeJpeg(bytes, result.raster);
    } else if (StartsWith(bytes, {'G', 'I', 'F', '8'})) {
        result.type = PICTYPE_BITMAP;
        decoded = DecodeGif(bytes, result.raster);
    } else if (StartsWith(bytes, {0, 0, 1, 0})) {
        result.type = PICTYPE_ICON;
        decoded = DecodeIco(bytes, result.raster);
    } else if (StartsWith(bytes, {1, 0, 0, 0}) && bytes.size() >= 44 &&
               std::memcmp(bytes.data() + 40, " EMF", 4) == 0) {
        // The signature fills bytes 40 to 43, hence the demand for at least 44 bytes before the
        // compare.
        result.type = PICTYPE_ENHMETAFILE;
        const ComResult read = zm::gdi::Metafile::FromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                                            result.metafile);
        if (read.Failed())
            decoded = InvalidPicture(u"The enhanced metafile is damaged (" + read.description + u").");
        else if (result.metafile->WidthHimetric() <= 0 || result.metafile->HeightHimetric() <= 0)
            decoded = InvalidPicture(u"The enhanced metafile has an empty frame.");
    } else if (WindowsMetafile::Recognises(bytes)) {
        result.type = PICTYPE_METAFILE;
        decoded = WindowsMetafile::FromBytes(bytes, result.windowsMetafile);
    } else {
        return InvalidPicture(u"The file is not a picture of a known format (BMP, PNG, JPEG, GIF, ICO, EMF or WMF).");
    }
    if (decoded.Failed())
        return decoded;
    // out is written only here, so after a failure the caller's picture is as it was.
    out = std::move(result);
    return ComResult::Ok();
}
