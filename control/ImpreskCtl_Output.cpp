// ImpreskCtl: the seal as bytes and files: the BMP file image drawn on the back colour, its PNG
// encoding, and the enhanced metafile drawn with the watermark and without a background.
#include "control/ImpreskCtl.h"

#include "control/memory_png_codec.h"
#include "control/bmp_file_image.h"

#include "platform/fso/atomic_file_writer.h"
#include "platform/fso/native_path.h"
#include "platform/gdi/metafile_surface.h"
#include "platform/gdi/raster_surface.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

using impresk::BmpFileImage;

std::unique_ptr<zm::gdi::RasterSurface> ImpreskCtl::PrepareStampRaster(int width, int height) const
{
    return zm::gdi::CreateRasterSurface(width, height, zm::gdi::DeviceTechnology::Memory, zm::gdi::kDisplayLogPixels);
}

bool ImpreskCtl::RenderStampBitmap()
{
    const int width = ExtentPixelsX();
    const int height = ExtentPixelsY();
    const std::optional<std::size_t> imageSize = BmpFileImage::ImageSize(width, height);
    if (!imageSize) {
        m_pPictureFileImage.clear();
        return false;
    }

    // Zero-filled first, so no byte of an earlier picture or of the heap survives into a file
    // when nothing can be drawn.
    const std::size_t total = BmpFileImage::kHeadersSize + *imageSize;
    if (m_pPictureFileImage.size() == total) std::fill(m_pPictureFileImage.begin(), m_pPictureFileImage.end(), 0);
    else m_pPictureFileImage.assign(total, 0);
    BmpFileImage::WriteHeaders(m_pPictureFileImage, width, height);

    std::unique_ptr<zm::gdi::RasterSurface> raster = PrepareStampRaster(width, height);
    if (!raster && width > 0 && height > 0) {
        // No raster for a picture that has pixels (the raster back end is missing): no
        // picture at all rather than one of blank pixels.
        m_pPictureFileImage.clear();
        return false;
    }
    if (!raster) return true;   // headers only: an extent under one pixel
    const Rect r{0, 0, width, height};
    raster->FillRect(r, Translate(m_clrBackColor));
    DrawStamp(*raster, r, Translate(m_clrForeColor), false);
    const zm::gdi::Bitmap bitmap = raster->ToBitmap();
    const auto bits = bitmap.Bits();
    std::copy_n(bits.begin(), std::min(bits.size(), *imageSize),
                m_pPictureFileImage.begin() + std::ptrdiff_t(BmpFileImage::kHeadersSize));
    return true;
}

std::vector<std::uint8_t> ImpreskCtl::StampDataBytes(std::int32_t format) const
{
    if (m_pPictureFileImage.size() < BmpFileImage::kHeadersSize) return {};
    if (format == imkDataPng) {
        const std::span<const std::uint8_t> packed(m_pPictureFileImage);
        return impresk::MemoryPngCodec::Instance().EncodeDibToPng(packed.subspan(BmpFileImage::kFileHeaderSize));
    }
    return m_pPictureFileImage;
}

HRESULT ImpreskCtl::GetStampData(ImpreskData nStampDataFormat, Variant* pvStampData)
{
    if (!pvStampData) return E_POINTER;
    RenderStampBitmap();
    *pvStampData = Variant(ByteArray(StampDataBytes(nStampDataFormat)));
    return S_OK;
}

std::vector<std::uint8_t> ImpreskCtl::StampMetafileBytes()
{
    const std::unique_ptr<zm::gdi::RasterSurface> reference = zm::gdi::CreateDisplaySurface();
    std::u16string description = Text(m_bstrWatermarkApplication);
    description += u'\0';
    description += Text(m_bstrWatermarkTitle);
    description += u'\0';
    description += u'\0';
    // Only the legacy platform needs the frame given; elsewhere it is the bounds of the drawing.
    const Rect frame{0, 0, m_sizeExtent.cx, m_sizeExtent.cy};
    std::unique_ptr<zm::gdi::MetafileSurface> metafile =
        zm::gdi::CreateMetafileSurface(u"", reference.get(), m_bLegacyPlatform ? &frame : nullptr, description);
    if (!metafile) return {};
    DrawStamp(*metafile, Rect{0, 0, ExtentPixelsX(), ExtentPixelsY()}, Translate(m_clrForeColor), m_nWatermark != 0);
    std::optional<zm::gdi::Metafile> closed = metafile->Close();
    if (!closed) return {};
    return closed->Bytes();
}

bool ImpreskCtl::WriteFileReplacing(const std::string& nativePath, const std::vector<std::uint8_t>& bytes)
{
    if (!bytes.empty()) {
        zm::fso::AtomicFileWriter writer;
        const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // Stamp pictures are drawn again whenever they are missing; readers need them whole,
        // not on the disk.
        if (writer.Open(nativePath) && writer.Write(data) &&
            writer.Commit(zm::fso::AtomicFileWriter::Flush::Replaceable))
            return true;
    }
    // The caller takes a file at the path for this picture: an older one must not stay.
    std::error_code ec;
    const std::filesystem::path path(nativePath);
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) std::filesystem::remove(path, ec);
    return false;
}

HRESULT ImpreskCtl::CreateStampDataFile(ImpreskData nStampDataFormat, const BSTR& bstrFilePath)
{
    const std::string path = zm::fso::NativePath(CutAtNul(bstrFilePath));
    if (path.empty()) return S_OK;   // no file named, none written
    std::vector<std::uint8_t> bytes;
    if (nStampDataFormat == imkDataWmf) {
        bytes = StampMetafileBytes();
    } else {
        RenderStampBitmap();
        bytes = StampDataBytes(nStampDataFormat);
    }
    WriteFileReplacing(path, bytes);
    // Answered S_OK whatever happened, as callers expect; they check that the file exists.
    return S_OK;
}
