#include "stream_load_fuzz.h"

#include "control/ImpreskCtl.h"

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
    return 0;
}
