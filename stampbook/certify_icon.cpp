/*
 * Packs the two embedded PNG images of a certification icon into an icon file in memory and has
 * the picture loader turn it into a standard picture. LoadCertifyIcon checks the id first, because
 * IconFile writes its headers even for empty images. IconFile writes the directory and then the
 * image bytes, so both of its loops must take the sizes in the same order.
 */
#include "stampbook/certify_icon.h"

#include "stampbook/certify_icon_images.h"

#include "platform/com/com_error.h"
#include "platform/text/utf.h"

#include <string>

#include <vector>

namespace {

constexpr char16_t kSource[] = u"CZmStampEngine";
constexpr int kIconSizes[] = {32, 16};

// Low byte first, as icon files store numbers: 0x1234 becomes 0x34, 0x12. Bits above the lower 16
// are dropped.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// An icon file holding both images, each stored as PNG.
std::vector<std::uint8_t> IconFile(int nIconID)
{
    std::vector<std::uint8_t> file;
    PutU16(file, 0);
    PutU16(file, 1);   // icon
    PutU16(file, std::size(kIconSizes));
    // The first image follows the 6-byte header and one 16-byte entry per size: 6 + 16 * 2 = 38.
    // If it had 300 bytes, the second would start at 338.
    std::uint32_t offset = 6 + 16 * std::size(kIconSizes);
    for (int size : kIconSizes) {
        const std::span<const std::uint8_t> image = CertifyIconImage(nIconID, size);
        // Width, then height, in one byte each.
        file.push_back(static_cast<std::uint8_t>(size));
        file.push_back(static_cast<std::uint8_t>(size));
        file.push_back(16);   // colours
        file.push_back(0);
        PutU16(file, 1);      // planes
        PutU16(file, 4);      // bits per pixel
        PutU32(file, static_cast<std::uint32_t>(image.size()));
        PutU32(file, offset);
        offset += static_cast<std::uint32_t>(image.size());
    }
    for (int size : kIconSizes) {
        const std::span<const std::uint8_t> image = CertifyIconImage(nIconID, size);
        file.insert(file.end(), image.begin(), image.end());
    }
    return file;
}

} // namespace

ComPtr<IPictureDisp> LoadCertifyIcon(int nIconID)
{
    // One size is enough for the test, since an id comes with both images.
    if (CertifyIconImage(nIconID, kIconSizes[0]).empty())
        throw ComError(E_INVALIDARG, u"The add-in file has no icon " + zm::text::FromUtf8(std::to_string(nIconID)) + u".",
                       kSource);
    const std::vector<std::uint8_t> file = IconFile(nIconID);
    ComPtr<IPicture> picture;
    LoadPictureFromBytes(file, picture).ThrowIfFailed(kSource);
    ComPtr<IPictureDisp> disp = picture.As<IPictureDisp>();
    if (!disp)
        throw ComError(E_NOINTERFACE, u"The icon picture has no dispatch interface.", kSource);
    return disp;
}
