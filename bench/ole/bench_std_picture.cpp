// LoadPicture of a 1000 × 1000 PNG from a file, and Render of it into the 113 × 113 raster of a
// 3000 × 3000 HIMETRIC seal, as the seal drawing does it (zoom to fit, upright): repeated (as a
// preview redraws) and the first one after loading.
#include "platform/gdi/raster_surface.h"
#include "platform/ole/std_picture.h"
#include "platform/text/utf.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

// Makes the test image from a fixed seed, so every run encodes and decodes the same pixels.
std::vector<std::uint8_t> NoisyPng(int w, int h)
{
    // The cast comes first so that the whole product is computed in size_t; 1000 × 1000 gives
    // 3,000,000 bytes.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    std::uint32_t seed = 2024;
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        // A linear congruential step that relies on unsigned arithmetic wrapping at 32 bits.
        seed = seed * 1103515245u + 12345u;
        // Smooth gradients with some noise: compresses like a photograph, not like a flat fill.
        std::size_t pixel = i / 3;
        int x = static_cast<int>(pixel % w), y = static_cast<int>(pixel / w);
        // The top four bits of seed add 0 to 15. At x = 200, y = 100 the red base is (200 + 100) /
        // 4 = 75 and the blue base (200 + 300) / 4 = 125; sums above 255 wrap, so the gradient
        // repeats in bands.
        rgb[i] = static_cast<std::uint8_t>((x + y * (i % 3 + 1)) / 4 + (seed >> 28));
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no buffer this call only reports the size needed; the second call encodes into a buffer
    // of that size. A row stride of 0 means tightly packed rows.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    std::vector<std::uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr);
    // The second call sets size to the bytes really written, so the vector is cut to exactly the
    // PNG.
    out.resize(size);
    return out;
}

// Owns the temporary PNG on disk: written by the constructor, deleted by the destructor. The
// process id in the name separates runs that overlap.
class PictureFile {
public:
    PictureFile()
    {
        m_path = std::filesystem::temp_directory_path() / ("zm_bench_picture_" + std::to_string(::getpid()) + ".png");
        std::vector<std::uint8_t> png = NoisyPng(1000, 1000);
        std::FILE* f = std::fopen(m_path.c_str(), "wb");
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
    ~PictureFile() { std::filesystem::remove(m_path); }
    std::u16string Path() const { return zm::text::FromUtf8(m_path.string()); }

private:
    std::filesystem::path m_path;
};

const PictureFile& File()
{
    // One file serves all the benchmarks here and is removed when the program exits.
    static PictureFile file;
    return file;
}

void BM_LoadPicturePng1000(benchmark::State& state)
{
    std::u16string path = File().Path();
    for (auto _ : state) {
        // Declared inside the loop, so each pass loads into an empty pointer and the release of
        // the picture is timed as well.
        ComPtr<IPicture> picture;
        if (LoadPictureFile(path, picture).Failed()) {
            state.SkipWithError("the picture did not load");
            return;
        }
        benchmark::DoNotOptimize(picture.Get());
    }
}
BENCHMARK(BM_LoadPicturePng1000)->Unit(benchmark::kMillisecond);

void BM_RenderPng1000Into113(benchmark::State& state)
{
    ComPtr<IPicture> picture;
    if (LoadPictureFile(File().Path(), picture).Failed()) {
        state.SkipWithError("the picture did not load");
        return;
    }
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    auto surface = zm::gdi::CreateRasterSurface(113, 113);
    for (auto _ : state) {
        // The source rectangle starts at y = h and runs by -h down to 0, because HIMETRIC picture
        // coordinates count upward while the raster counts downward; a positive height from 0
        // would draw it upside down.
        picture->Render(surface.get(), 0, 0, 113, 113, 0, h, w, -h, nullptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderPng1000Into113)->Unit(benchmark::kMillisecond);

// The first Render of a freshly loaded picture, which also makes its reduction.
void BM_FirstRenderPng1000Into113(benchmark::State& state)
{
    auto surface = zm::gdi::CreateRasterSurface(113, 113);
    for (auto _ : state) {
        state.PauseTiming();
        // A new picture for every pass: rendering one again would measure the repeated case of the
        // benchmark above. Loading and reading the size stay outside the timed part.
        ComPtr<IPicture> picture;
        if (LoadPictureFile(File().Path(), picture).Failed()) {
            state.SkipWithError("the picture did not load");
            return;
        }
        OLE_XSIZE_HIMETRIC w = 0;
        OLE_YSIZE_HIMETRIC h = 0;
        picture->get_Width(&w);
        picture->get_Height(&h);
        state.ResumeTiming();
        picture->Render(surface.get(), 0, 0, 113, 113, 0, h, w, -h, nullptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FirstRenderPng1000Into113)->Unit(benchmark::kMillisecond);

} // namespace
