#include "stream_load_fuzz.h"

#include "control/ImpreskCtl.h"

#include "platform/gdi/metafile_surface.h"
#include "platform/gdi/raster_surface.h"

#include <cstdlib>

namespace {

ByteArray Saved(ImpreskCtl& ctl)
{
    ComPtr<IStream> stream = CreateMemoryStream();
    if (FAILED(ctl.Save(stream.Get(), false))) std::abort();
    ByteArray bytes;
    GetStreamBytes(stream.Get(), bytes);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto ctl = ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());
    ctl->put_StampName(u"before");
    ctl->put_StampDate(u"26/12/18");
    const ByteArray before = Saved(*ctl);
    ComPtr<IStream> stream = CreateMemoryStream(ByteArray(data, data + size));
    if (FAILED(ctl->Load(stream.Get()))) {
        if (Saved(*ctl) != before) std::abort();
    } else {
        Saved(*ctl);
    }
    // Whatever was loaded is drawn as the add-in draws it: the picture, its PNG and a metafile.
    ctl->RenderStampBitmap();
    ctl->StampDataBytes(imkDataPng);
    const std::unique_ptr<zm::gdi::RasterSurface> reference = zm::gdi::CreateDisplaySurface();
    if (const auto metafile = zm::gdi::CreateMetafileSurface(u"", reference.get(), nullptr, u"")) {
        ctl->DrawStamp(*metafile, zm::gdi::Rect{0, 0, ctl->ExtentPixelsX(), ctl->ExtentPixelsY()}, 0, true);
        metafile->Close();
    }
    return 0;
}

// The font engine opens its process-wide caches on first use; do that once before the fuzzer
// counts allocations, so they are not taken for leaks of an input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    auto ctl = ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());
    ctl->put_StampDate(u"26/12/18");
    ComPtr<IStream> stream = CreateMemoryStream();
    ctl->Save(stream.Get(), false);
    ByteArray bytes;
    GetStreamBytes(stream.Get(), bytes);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    std::int16_t count = 0;
    ctl->PrepareFonts(&count);
    return 0;
}
