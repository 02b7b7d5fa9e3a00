/*
 * Recognizes a picture by its leading bytes, not by its file name, and works out its natural size
 * in EMU. Both constructors put the whole file into m_bytes and end in Inspect, which sets
 * m_format, m_cx and m_cy or throws PackageError. Pixel formats go through PixelsToEmu with the
 * resolution found in the file, or 96 dpi; EMF states its physical size directly. Extension and
 * ContentType then depend only on the format found.
 */
#include "host/ooxml/picture_file.h"

#include "host/ooxml/package_error.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace zm::ooxml {

namespace {

constexpr std::int64_t kEmuPerInch = 914400;
// An inch is 25.4 mm, so a millimetre is 36000 EMU and a hundredth of it 360.
constexpr std::int64_t kEmuPer100thMm = 360;

// The caller must make sure that four bytes exist at the offset. The uint8_t casts stop bytes of
// 0x80 and above from being sign-extended where char is signed.
std::uint32_t Be32(const std::string& b, std::size_t at)
{
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

std::uint32_t Le32(const std::string& b, std::size_t at)
{
    return std::uint32_t(std::uint8_t(b[at])) | (std::uint32_t(std::uint8_t(b[at + 1])) << 8) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 16) | (std::uint32_t(std::uint8_t(b[at + 3])) << 24);
}

std::uint16_t Le16(const std::string& b, std::size_t at)
{
    return static_cast<std::uint16_t>(std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8));
}

// 300 pixels at 300 dpi give 914400, one inch. A resolution that rounds to 0 counts as 96 dpi.
std::int64_t PixelsToEmu(std::int64_t px, double dpi)
{
    // Pixels a metre give dpi values a hair off the intended ones (96.012); whole dpi are meant.
    dpi = std::round(dpi);
    if (dpi < 1)
        dpi = 96;
    return static_cast<std::int64_t>(std::llround(static_cast<double>(px) * kEmuPerInch / dpi));
}

} // namespace

PictureFile::PictureFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw PackageError("The picture file \"" + path.string() + "\" cannot be read; check that it exists.");
    m_bytes.assign(std::istreambuf_iterator<char>(in), {});
    // Only the file name goes into the error text, not the folder.
    Inspect(path.filename().string());
}

PictureFile::PictureFile(std::string bytes, const std::string& label) : m_bytes(std::move(bytes))
{
    Inspect(label);
}

// Each branch first tests for enough bytes to cover the fixed offsets it reads, so a truncated
// file falls through to the error.
void PictureFile::Inspect(const std::string& label)
{
    const std::string& b = m_bytes;
    auto bad = [&] {
        return PackageError("The file \"" + label + "\" is no picture that can be placed (PNG, BMP, EMF, JPEG or GIF).");
    };
    // 24 bytes cover the signature (8), the length and type of the IHDR chunk (8), and the width
    // and height (8).
    if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && b.compare(12, 4, "IHDR") == 0) {
        m_format = Format::Png;
        std::int64_t w = Be32(b, 16), h = Be32(b, 20);
        double dpiX = 96, dpiY = 96;
        // Walk the chunks up to the image data for pHYs (pixels a metre).
        std::size_t at = 8;
        // A chunk takes at least 12 bytes: length, type and checksum of 4 each, with the data
        // between type and checksum.
        while (at + 12 <= b.size()) {
            std::uint32_t len = Be32(b, at);
            std::string type = b.substr(at + 4, 4);
            // The ninth data byte is the unit, and 1 means metres. 2835 pixels a metre * 0.0254 =
            // 72.009, which PixelsToEmu rounds to 72 dpi.
            if (type == "pHYs" && len >= 9 && at + 8 + 9 <= b.size() && b[at + 8 + 8] == 1) {
                dpiX = Be32(b, at + 8) * 0.0254;
                dpiY = Be32(b, at + 12) * 0.0254;
            }
            // A length greater than the whole file is damage; stopping here also keeps the
            // position from running away.
            if (type == "IDAT" || type == "IEND" || len > b.size())
                break;
            at += 12 + std::size_t(len);
        }
        m_cx = PixelsToEmu(w, dpiX);
        m_cy = PixelsToEmu(h, dpiY);
    } else if (b.size() >= 54 && b[0] == 'B' && b[1] == 'M') {
        m_format = Format::Bmp;
        std::int32_t w = static_cast<std::int32_t>(Le32(b, 18));
        // A negative height marks rows stored from the top down, so the sign is dropped when the
        // size is computed.
        std::int32_t h = static_cast<std::int32_t>(Le32(b, 22));
        std::int32_t ppmX = static_cast<std::int32_t>(Le32(b, 38));
        std::int32_t ppmY = static_cast<std::int32_t>(Le32(b, 42));
        m_cx = PixelsToEmu(std::abs(w), ppmX > 0 ? ppmX * 0.0254 : 96);
        m_cy = PixelsToEmu(std::abs(h), ppmY > 0 ? ppmY * 0.0254 : 96);
    } else if (b.size() >= 88 && Le32(b, 0) == 1 && b.compare(40, 4, " EMF") == 0) {
        m_format = Format::Emf;
        // rclFrame: inclusive bounds in hundredths of a millimetre.
        std::int32_t l = static_cast<std::int32_t>(Le32(b, 24)), t = static_cast<std::int32_t>(Le32(b, 28));
        std::int32_t r = static_cast<std::int32_t>(Le32(b, 32)), btm = static_cast<std::int32_t>(Le32(b, 36));
        // The frame is already a physical size, so no dpi is involved: a width of 2540 gives 2540
        // * 360 = 914400 EMU, one inch.
        m_cx = std::int64_t(std::abs(r - l)) * kEmuPer100thMm;
        m_cy = std::int64_t(std::abs(btm - t)) * kEmuPer100thMm;
    } else if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) {
        m_format = Format::Gif;
        // The screen size in the header is in pixels and 96 dpi is assumed.
        m_cx = PixelsToEmu(Le16(b, 6), 96);
        m_cy = PixelsToEmu(Le16(b, 8), 96);
    } else if (b.size() >= 4 && std::uint8_t(b[0]) == 0xFF && std::uint8_t(b[1]) == 0xD8) {
        m_format = Format::Jpeg;
        // The first start-of-frame marker holds the size; JFIF density gives the resolution.
        double dpiX = 96, dpiY = 96;
        // Skips the two-byte start marker. The loop ends at a frame header, at a byte that is not
        // 0xFF, or near the end of the data.
        std::size_t at = 2;
        while (at + 9 < b.size() && std::uint8_t(b[at]) == 0xFF) {
            std::uint8_t marker = std::uint8_t(b[at + 1]);
            std::size_t len = (std::uint8_t(b[at + 2]) << 8) | std::uint8_t(b[at + 3]);
            // The explicit length 5 keeps the NUL in the comparison. Unit 1 is dots per inch; a
            // density in another unit leaves 96 dpi.
            if (marker == 0xE0 && at + 16 < b.size() && b.compare(at + 4, 5, std::string("JFIF\0", 5)) == 0 &&
                b[at + 11] == 1) {
                dpiX = (std::uint8_t(b[at + 12]) << 8) | std::uint8_t(b[at + 13]);
                dpiY = (std::uint8_t(b[at + 14]) << 8) | std::uint8_t(b[at + 15]);
            }
            // C4, C8 and CC lie in the range but are not frame headers: Huffman tables, a reserved
            // code and arithmetic coding settings.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                // The height is stored before the width, after one byte of sample precision.
                std::int64_t h = (std::uint8_t(b[at + 5]) << 8) | std::uint8_t(b[at + 6]);
                std::int64_t w = (std::uint8_t(b[at + 7]) << 8) | std::uint8_t(b[at + 8]);
                m_cx = PixelsToEmu(w, dpiX);
                m_cy = PixelsToEmu(h, dpiY);
                break;
            }
            // The length counts its own two bytes but not the marker: a segment at 2 with length
            // 16 ends at 20.
            at += 2 + len;
        }
    } else {
        throw bad();
    }
    // Catches headers that give a width or height of 0, which could not be placed.
    if (m_cx <= 0 || m_cy <= 0)
        throw bad();
}

// Returned without a dot, so a caller that builds a part name has to add it.
std::string PictureFile::Extension() const
{
    switch (m_format) {
    case Format::Png: return "png";
    case Format::Bmp: return "bmp";
    case Format::Emf: return "emf";
    case Format::Jpeg: return "jpeg";
    case Format::Gif: return "gif";
    }
    // Reached only if m_format holds a value with no case above; a new format needs a case here
    // and in ContentType.
    return "bin";
}

std::string PictureFile::ContentType() const
{
    switch (m_format) {
    case Format::Png: return "image/png";
    case Format::Bmp: return "image/bmp";
    case Format::Emf: return "image/x-emf";
    case Format::Jpeg: return "image/jpeg";
    case Format::Gif: return "image/gif";
    }
    return "application/octet-stream";
}

} // namespace zm::ooxml
