// The package's own costs: stamping a document of many parts (should grow linearly with the
// parts), the peak memory of opening and saving a large document (should not grow with its
// size), and the save of a document whose pictures are stored uncompressed.
#include "host/ooxml/opc_package.h"
#include "host/ooxml/word_document.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

using namespace zm::ooxml;

namespace {

// One folder for the run's documents, removed at exit.
std::filesystem::path Folder()
{
    static struct Holder {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("perlinde-package-bench-" + std::to_string(std::random_device{}()));
        Holder() { std::filesystem::create_directories(path); }
        ~Holder() { std::filesystem::remove_all(path); }
    } folder;
    return folder.path;
}

std::filesystem::path Memo() { return std::filesystem::path(ZM_OFFICE_DATA) / "memo.docx"; }

// Adds entries to a copy of the memo with libzip, as another program writes them.
std::filesystem::path MemoWith(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries,
                               bool stored)
{
    auto path = Folder() / file;
    if (std::filesystem::exists(path))
        return path;
    std::filesystem::copy_file(Memo(), path);
    int err = 0;
    zip_t* za = zip_open(path.c_str(), 0, &err);
    for (const auto& [name, data] : entries) {
        zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
        zip_int64_t at = zip_file_add(za, name.c_str(), src, 0);
        zip_set_file_compression(za, static_cast<zip_uint64_t>(at), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    zip_close(za);
    return path;
}

// A word-processing document with `parts` pictures of a few bytes each, named as the
// pictures placed before, so that a new picture's name is found after all of them.
std::filesystem::path ManyParts(int parts)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 1; i <= parts; ++i)
        entries.push_back({"word/media/image" + std::to_string(i) + ".png", "picture " + std::to_string(i)});
    return MemoWith("parts-" + std::to_string(parts) + ".docx", entries, false);
}

// Incompressible bytes that still begin as a picture does.
std::string Noise(std::size_t size, std::mt19937& rng)
{
    std::string bytes(size, '\0');
    for (std::size_t k = 0; k < size; k += 4) {
        std::uint32_t v = rng();
        for (std::size_t b = 0; b < 4 && k + b < size; ++b)
            bytes[k + b] = static_cast<char>(v >> (8 * b));
    }
    return bytes;
}

// A document of `megabytes` MB of pictures.
std::filesystem::path Large(int megabytes, bool stored = false)
{
    std::mt19937 rng(11);
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < megabytes; ++i)
        entries.push_back({"word/media/photo" + std::to_string(i) + ".png", Noise(1 << 20, rng)});
    return MemoWith("large-" + std::to_string(megabytes) + (stored ? "-stored" : "") + ".docx", entries, stored);
}

void Restore(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

// Adds one picture to a document of state.range(0) parts: open, place, save.
void BM_StampManyParts(benchmark::State& state)
{
    auto source = ManyParts(static_cast<int>(state.range(0)));
    auto work = Folder() / "work-parts.docx";
    PictureFile seal(std::filesystem::path(ZM_OFFICE_DATA) / "seal-96.png");
    for (auto _ : state) {
        state.PauseTiming();
        Restore(source, work);
        state.ResumeTiming();
        OpcPackage pkg(work);
        WordDocument doc(pkg);
        doc.AddFloatingPicture(seal);
        pkg.Save();
    }
    state.counters["parts"] = static_cast<double>(state.range(0));
}

// The process's peak resident memory (VmHWM) in KiB; writing 5 to clear_refs resets it.
long PeakKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

// Open a document of state.range(0) MB, add a picture, save: the process's peak resident
// memory while it does (what it held before included).
void BM_PeakMemoryOfSave(benchmark::State& state)
{
    auto source = Large(static_cast<int>(state.range(0)));
    auto work = Folder() / "work-large.docx";
    PictureFile seal(std::filesystem::path(ZM_OFFICE_DATA) / "seal-96.png");
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Restore(source, work);
        if (!ResetPeak()) {
            state.SkipWithError("the peak memory cannot be reset here");
            return;
        }
        state.ResumeTiming();
        {
            OpcPackage pkg(work);
            WordDocument doc(pkg);
            doc.AddFloatingPicture(seal);
            pkg.Save();
        }
        state.PauseTiming();
        peak = std::max(peak, PeakKiB());
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(source)) / 1e6;
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
}

void BM_SavePictures(benchmark::State& state, bool stored)
{
    // A 20 MB document whose pictures are stored uncompressed (as some programs write them) or
    // deflated (as office programs and this package do).
    auto source = Large(20, stored);
    auto work = Folder() / "work-pictures.docx";
    PictureFile seal(std::filesystem::path(ZM_OFFICE_DATA) / "seal-96.png");
    using Clock = std::chrono::steady_clock;
    Clock::duration copying{}, saving{};
    for (auto _ : state) {
        state.PauseTiming();
        // The copy that restores the document is the yardstick: the same bytes, written by cp's means.
        auto start = Clock::now();
        Restore(source, work);
        copying += Clock::now() - start;
        state.ResumeTiming();
        start = Clock::now();
        OpcPackage pkg(work);
        WordDocument doc(pkg);
        doc.AddFloatingPicture(seal);
        pkg.Save();
        saving += Clock::now() - start;
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(source)) / 1e6;
    state.counters["vs_copy"] = std::chrono::duration<double>(saving) / std::chrono::duration<double>(copying);
}

BENCHMARK(BM_StampManyParts)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SavePictures, deflated, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SavePictures, stored, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeakMemoryOfSave)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
