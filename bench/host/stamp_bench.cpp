// Stamping a 20 MB word-processing document made mostly of pictures (open, add a
// picture, save) beside copying the same file, in one run.
#include "host/ooxml/opc_package.h"
#include "host/ooxml/word_document.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include <fcntl.h>
#include <unistd.h>

using namespace zm::ooxml;

namespace {

// Builds the shared input once: a copy of the memo grown by twenty incompressible pictures. source
// is only read after construction, while work is overwritten by every benchmark pass; size is the
// byte count of source that all three benchmarks report against.
struct Files {
    std::filesystem::path folder, source, work;
    std::uintmax_t size = 0;

    Files()
    {
        // The random suffix keeps two runs at the same time out of each other's folder, which the
        // destructor deletes whole.
        folder = std::filesystem::temp_directory_path() / ("perlinde-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        source = folder / "pictures.docx";
        work = folder / "work.docx";
        std::filesystem::copy_file(std::filesystem::path(ZM_OFFICE_DATA) / "memo.docx", source);
        OpcPackage pkg(source);
        WordDocument doc(pkg);
        // Twenty pictures of 1 MB whose bytes do not compress, as photographs do not.
        std::mt19937 rng(7);
        PictureFile seal(std::filesystem::path(ZM_OFFICE_DATA) / "seal-96.png");
        for (int i = 0; i < 20; ++i) {
            std::string bytes = seal.Bytes();
            // Growing to 1,048,576 bytes keeps the seal's own bytes at the front, so the data
            // still begins as a real picture; the loop below fills only what follows them.
            bytes.resize(1 << 20);
            for (std::size_t k = seal.Bytes().size(); k < bytes.size(); ++k)
                bytes[k] = static_cast<char>(rng());
            doc.AddInlinePicture(PictureFile(bytes, "photo.png"));
        }
        pkg.Save();
        // Read after Save, because until then the file is still the small memo without the
        // pictures.
        size = std::filesystem::file_size(source);
    }
    ~Files() { std::filesystem::remove_all(folder); }
};

Files& TheFiles()
{
    // Built on the first call and kept until the program exits, so repeated runs of a benchmark
    // function do not pay for the document again.
    static Files files;
    return files;
}

void BM_CopyFile(benchmark::State& state)
{
    Files& f = TheFiles();
    for (auto _ : state) {
        // From the second pass on the target exists, and without overwrite_existing copy_file
        // would report an error.
        std::filesystem::copy_file(f.source, f.work, std::filesystem::copy_options::overwrite_existing);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.size));
    state.counters["file_MB"] = static_cast<double>(f.size) / 1e6;
}

// The copy made as safe as the save: flushed to disk before it counts as written.
void BM_CopyFileAndSync(benchmark::State& state)
{
    Files& f = TheFiles();
    for (auto _ : state) {
        std::filesystem::copy_file(f.source, f.work, std::filesystem::copy_options::overwrite_existing);
        // A read-only descriptor is enough here, since fsync flushes the file's data and not just
        // what this descriptor wrote.
        int fd = ::open(f.work.c_str(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.size));
    state.counters["file_MB"] = static_cast<double>(f.size) / 1e6;
}

void BM_StampFile(benchmark::State& state)
{
    Files& f = TheFiles();
    PictureFile seal(std::filesystem::path(ZM_OFFICE_DATA) / "seal-96.png");
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass starts again from the untouched source; otherwise the document would gain one
        // picture a pass and later passes would measure a larger file.
        std::filesystem::copy_file(f.source, f.work, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        OpcPackage pkg(f.work);
        WordDocument doc(pkg);
        doc.AddFloatingPicture(seal).SetAlternativeText(u"Perlinde.dom.user.stamp");
        pkg.Save();
    }
    // Counts the size of the source, not of the stamped result, so the rate compares directly with
    // the two copy benchmarks.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.size));
    state.counters["file_MB"] = static_cast<double>(f.size) / 1e6;
}

// Wall time is used for all three because waiting for the disk does not show up as CPU time.
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyFileAndSync)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StampFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
