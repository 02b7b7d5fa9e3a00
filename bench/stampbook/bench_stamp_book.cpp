// The stamp book's two frequent costs: switching stamps (the changed stamp
// saved, the next one read) and drawing the selected stamp's picture through
// the seal control. Target: a switch and a new picture in under 5 ms.
#include "stampbook/CZmStampBook.h"
#include "bench/support/bench_world.h"

#include "platform/text/utf.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Names : IZmStampEngineSite {
    std::u16string UserName() override { return u"suzuki"; }
    std::u16string ComputerName() override { return u"PC01"; }
    std::u16string DomainName() override { return u"SALES"; }
    std::u16string UserFullName() override { return u"鈴木 一郎"; }
    bool IsStampDateItem(const std::u16string&) override { return false; }
};

// A registry and data folder of their own, with the seal control registered.
const fs::path& World()
{
    return zmbench::BenchWorld("bench-stampbook", IMPRESK_REGSVR_PATH, IMPRESK_MODULE_PATH);
}

void BM_SelectStampSaveAndLoad(benchmark::State& state)
{
    World();
    Names names;
    CZmStampBook book;
    book.Setup(&names);
    book.NewStamp(u"A");
    book.StampCaptionText(u"営業部;:#now(yyyy/mm/dd)");
    book.NewStamp(u"B");
    std::int16_t width = 2000;
    bool toA = true;
    for (auto _ : state) {
        book.StampWidth(++width);   // a change, so the switch writes the data file
        book.SelectStamp(toA ? u"A" : u"B");
        toA = !toA;
    }
}
BENCHMARK(BM_SelectStampSaveAndLoad)->Unit(benchmark::kMicrosecond);

void BM_CreateStampImageFile(benchmark::State& state)
{
    const fs::path out = World() / "stamp.picture";
    Names names;
    CZmStampBook book;
    book.Setup(&names);
    book.StampImageFormat(static_cast<std::int32_t>(state.range(0)));
    const std::u16string path = zm::text::FromUtf8(out.string());
    for (auto _ : state)
        book.CreateStampImageFile(path);
    state.SetLabel(state.range(0) == 0 ? "bmp" : state.range(0) == 1 ? "png" : "emf");
}
BENCHMARK(BM_CreateStampImageFile)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_SwitchAndDraw(benchmark::State& state)
{
    const fs::path out = World() / "switch.png";
    Names names;
    CZmStampBook book;
    book.Setup(&names);
    book.NewStamp(u"A");
    book.StampImageFormat(1);
    book.NewStamp(u"B");
    book.StampImageFormat(1);
    const std::u16string path = zm::text::FromUtf8(out.string());
    bool toA = true;
    for (auto _ : state) {
        book.SelectStamp(toA ? u"A" : u"B");
        book.CreateStampImageFile(path);
        toA = !toA;
    }
}
BENCHMARK(BM_SwitchAndDraw)->Unit(benchmark::kMicrosecond);

// Reading a long index as "perlinde stamps" does: the book only lists, so it
// needs no control. The index is written shuffled, as a hand-edited one may be.
void BM_LoadLargeIndex(benchmark::State& state)
{
    const fs::path data = World() / "xdg" / "Zelmarc" / "Perlinde";
    fs::create_directories(data);
    const long count = static_cast<long>(state.range(0));
    std::vector<std::string> lines;
    for (long i = 0; i < count; ++i)
        lines.push_back("@Stamp=stamp" + std::to_string((i * 7919) % count) + ",e" + std::to_string(i) + "\r\n");
    std::string index = "SelectStamp=*\r\n";
    for (const std::string& line : lines)
        index += line;
    std::ofstream(data / "#ZmStamp.IDX", std::ios::binary) << index;
    for (auto _ : state) {
        CZmStampBook book([] { return std::make_unique<CZmStampEngine>(ComPtr<IImpreskCtl>()); });
        book.LoadStampIndex();
        benchmark::DoNotOptimize(book.StampNames().Count());
    }
    fs::remove(data / "#ZmStamp.IDX");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadLargeIndex)->Arg(1000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
