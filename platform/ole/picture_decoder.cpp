#include "platform/ole/picture_decoder.h"

#include <algorithm>
#include <cstring>

namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> sig)
{
    return bytes.size() >= sig.size() && std::equal(sig.begin(), sig.end(), bytes.begin());
}

} // namespace

bool MakeRaster(int width, int height, DecodedRaster& out, std::u16string& why)
{
    return zm::gdi::MakeDibRaster(width, height, kMaxPictureDimension, out, why);
}

bool DecodePicture(std::span<const std::uint8_t> bytes, DecodedPicture& out, std::u16string& why)
{
    DecodedPicture result;
    bool ok = false;
    if (StartsWith(bytes, {'B', 'M'})) {
        result.type = PICTYPE_BITMAP;
        ok = DecodeBmp(bytes, result.raster, why);
    } else if (StartsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) {
        result.type = PICTYPE_BITMAP;
        ok = DecodePng(bytes, result.raster, why);
    } else if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) {
        result.type = PICTYPE_BITMAP;
        ok = DecodeJpeg(bytes, result.raster, why);
    } else if (StartsWith(bytes, {'G', 'I', 'F', '8'})) {
        result.type = PICTYPE_BITMAP;
        ok = DecodeGif(bytes, result.raster, why);
    } else if (StartsWith(bytes, {0, 0, 1, 0})) {
        result.type = PICTYPE_ICON;
        ok = DecodeIco(bytes, result.raster, why);
    } else if (StartsWith(bytes, {1, 0, 0, 0}) && bytes.size() >= 44 &&
               std::memcmp(bytes.data() + 40, " EMF", 4) == 0) {
        result.type = PICTYPE_ENHMETAFILE;
        std::string reason;
        result.metafile = zm::gdi::Metafile::FromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), &reason);
        ok = result.metafile.has_value();
        if (!ok)
            why = u"The enhanced metafile is damaged (" + std::u16string(reason.begin(), reason.end()) + u").";
        else if (result.metafile->WidthHimetric() <= 0 || result.metafile->HeightHimetric() <= 0) {
            why = u"The enhanced metafile has an empty frame.";
            ok = false;
        }
    } else if (WindowsMetafile::Recognises(bytes)) {
        result.type = PICTYPE_METAFILE;
        result.windowsMetafile = WindowsMetafile::FromBytes(bytes, why);
        ok = result.windowsMetafile.has_value();
    } else {
        why = u"The file is not a picture of a known format (BMP, PNG, JPEG, GIF, ICO, EMF or WMF).";
        return false;
    }
    if (!ok)
        return false;
    out = std::move(result);
    return true;
}
