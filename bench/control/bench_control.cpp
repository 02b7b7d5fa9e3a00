// Pictures per second of the default seal in each format, and the cost of fitting a long
// caption that must shrink to its smallest size.
#include "control/ImpreskCtl.h"

#include "platform/gdi/raster_surface.h"
#include "platform/text/utf.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives each benchmark a control of its own with its initial property values, so no setting
// carries over from one to another.
ComPtr<ImpreskCtl> NewControl()
{
    return ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());
}

void BM_StampData(benchmark::State& state)
{
    // One control serves the whole run, so its construction is not timed, while the Variant inside
    // the loop is created and released in every iteration.
    auto ctl = NewControl();
    const auto format = ImpreskData(state.range(0));
    for (auto _ : state) {
        Variant data;
        ctl->GetStampData(format, &data);
        benchmark::DoNotOptimize(data);
    }
    state.SetItemsProcessed(state.iterations());
}
// The WMF format is timed only in the file benchmark below.
BENCHMARK(BM_StampData)->Arg(imkDataBmp)->Arg(imkDataPng)->ArgName("format");

void BM_StampDataFile(benchmark::State& state)
{
    auto ctl = NewControl();
    const auto format = ImpreskData(state.range(0));
    // The process id in the name keeps two runs at the same time from writing the same file;
    // within a run every iteration writes to the same path.
    const fs::path file = fs::temp_directory_path() / ("impresk_bench_" + std::to_string(::getpid()) + ".img");
    const std::u16string path = zm::text::FromUtf8(file.string());
    for (auto _ : state) ctl->CreateStampDataFile(format, path);
    state.SetItemsProcessed(state.iterations());
    // With an error code, a failed removal does not throw out of the benchmark.
    std::error_code ec;
    fs::remove(file, ec);
}
BENCHMARK(BM_StampDataFile)->Arg(imkDataBmp)->Arg(imkDataPng)->Arg(imkDataWmf)->ArgName("format")->Unit(benchmark::kMicrosecond);

void BM_AutoScaleLongCaption(benchmark::State& state)
{
    auto ctl = NewControl();
    auto raster = zm::gdi::CreateRasterSurface(57, 57);
    // 200 characters across 57 pixels leave about 0.3 pixel for each on a single line, which
    // forces the shrinking.
    const std::u16string caption(200, u'印');
    const zm::gdi::Rect bounds{0, 0, 57, 21};
    // The allowed area is the part of the round frame inside the top 21 pixel rows, so it is
    // narrower than bounds near the top.
    const zm::gdi::Region region = zm::gdi::Region::Ellipse(zm::gdi::Rect{1, 1, 56, 56}).Intersect(
        zm::gdi::Region::FromRect(bounds));
    // These pointers keep the three fonts alive for the whole loop, and fetching them here leaves
    // the getters out of the timing.
    ComPtr<IFontDisp> f1, f2, f3;
    ctl->get_Font(f1.Put());
    ctl->get_StampCaptionFont2(f2.Put());
    ctl->get_StampCaptionFont3(f3.Put());
    const ImpreskCtl::FontSlots fonts{f1.Get(), f2.Get(), f3.Get()};
    for (auto _ : state) {
        // Fresh handles in each iteration, so no earlier result is passed in.
        ImpreskCtl::FontHandles scaled;
        benchmark::DoNotOptimize(ctl->AutoScaleFonts(*raster, true, fonts, caption, bounds, region, 2, scaled));
    }
}
BENCHMARK(BM_AutoScaleLongCaption)->Unit(benchmark::kMicrosecond);

// A container saving and loading the seal's state: the stream save, and a load with all its
// checks and the puts it runs (the hidden shared form loads one at every connection).
void BM_StreamSave(benchmark::State& state)
{
    auto ctl = NewControl();
    for (auto _ : state) {
        // A new stream each time, so every save starts on an empty one; creating it is part of the
        // measured time.
        ComPtr<IStream> stream = CreateMemoryStream();
        ctl->Save(stream.Get(), false);
        benchmark::DoNotOptimize(stream);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StreamSave);

void BM_StreamLoad(benchmark::State& state)
{
    auto source = NewControl();
    ComPtr<IStream> saved = CreateMemoryStream();
    source->Save(saved.Get(), false);
    ByteArray bytes;
    // The saved state is taken out as bytes once. Each iteration wraps them in a new stream,
    // because a load moves the read position.
    GetStreamBytes(saved.Get(), bytes);
    auto ctl = NewControl();
    for (auto _ : state) {
        ComPtr<IStream> stream = CreateMemoryStream(bytes);
        benchmark::DoNotOptimize(ctl->Load(stream.Get()));
    }
    // Reports the throughput in bytes of saved state, not in loads.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_StreamLoad);

} // namespace
