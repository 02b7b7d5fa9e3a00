// The stamp action on a small document, in process (a new picture drawn by the seal
// control, inserted, recorded, the document saved): target under 10 ms. And perlinde
// stamp of a 20 MB document of pictures beside cp of it, as whole processes: target at
// most twice the copy plus the program's start-up. And perlinde --help and stamps.
#include "addin/CZmStamp.h"
#include "bench/support/bench_world.h"
#include "addin/hosts/CZmStampOpeWord.h"
#include "host/host_session.h"
#include "host/object_model/host_object_impl.h"
#include "host/ooxml/ooxml_document_opener.h"
#include "host/ooxml/opc_package.h"
#include "host/ooxml/word_document.h"
#include "tests/addin/commandbars/fake_com_add_in.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

int Spawn(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A registry, data folder and host state of their own, with the seal control registered.
const fs::path& World()
{
    return zmbench::BenchWorld("bench-stamp", ZM_REGSVR_PATH, ZM_IMPRESK_PATH);
}

void BM_StampActionOnASmallDocument(benchmark::State& state)
{
    const fs::path doc = World() / "memo.docx";
    std::int16_t width = 0;
    for (auto _ : state) {
        // Each round stamps the small document as it was: stamps and records piling up in
        // one document would measure a large document instead.
        state.PauseTiming();
        fs::copy_file(fs::path(ZM_OFFICE_DATA) / "memo.docx", doc, fs::copy_options::overwrite_existing);
        zm::host::ooxml::OoxmlDocumentOpener opener;
        zm::host::OpenRequest request;
        request.path = doc;
        auto app = opener.Open(request);
        auto stamp = ComPtr<CZmStamp>::Attach(new CZmStamp());
        CZmStampOpeWord ope;
        ope.Setup(app, stamp.Get());
        stamp->Connection(app, zm::host::MakeHostObject<FakeComAddIn>(), &ope);
        if (width == 0)
            width = stamp->StampWidth();
        // A changed stamp: its picture is drawn anew, as after an edit.
        stamp->StampWidth(++width % 2 ? width : static_cast<std::int16_t>(width - 1));
        state.ResumeTiming();
        if (!stamp->Stamp() || !stamp->StampPlaced())
            state.SkipWithError("the stamp did not go in");
        state.PauseTiming();
        stamp->Disconnection(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StampActionOnASmallDocument)->Unit(benchmark::kMillisecond);

// Twenty pictures of 1 MB whose bytes do not compress, as photographs do not.
const fs::path& LargeDocument()
{
    static const fs::path path = [] {
        fs::path p = World() / "pictures.docx";
        fs::copy_file(fs::path(ZM_OFFICE_DATA) / "memo.docx", p, fs::copy_options::overwrite_existing);
        zm::ooxml::OpcPackage pkg(p);
        zm::ooxml::WordDocument doc(pkg);
        std::mt19937 rng(7);
        zm::ooxml::PictureFile seal(fs::path(ZM_OFFICE_DATA) / "seal-96.png");
        for (int i = 0; i < 20; ++i) {
            std::string bytes = seal.Bytes();
            bytes.resize(1 << 20);
            for (std::size_t k = seal.Bytes().size(); k < bytes.size(); ++k)
                bytes[k] = static_cast<char>(rng());
            doc.AddInlinePicture(zm::ooxml::PictureFile(bytes, "photo.png"));
        }
        pkg.Save();
        return p;
    }();
    return path;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// CPU seconds of the children waited for so far.
double ChildrenCpu()
{
    rusage use{};
    ::getrusage(RUSAGE_CHILDREN, &use);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(use.ru_utime) + s(use.ru_stime);
}

// Each round copies the document with cp, starts perlinde on it without a command (run
// --no-save: the program's start-up on a document, its add-ins connected) and stamps a fresh
// copy, in turn, so that all three see the same machine. vs_copy is the stamp's time over
// the copy's; beyond_start_up_vs_copy takes the start-up off the stamp's time first.
void BM_WholeProcess_PerlindeStampOf20MBVsCopy(benchmark::State& state)
{
    const fs::path& source = LargeDocument();   // made before the timing starts
    const fs::path copy = World() / "copy.docx";
    const fs::path work = World() / "stamped.docx";
    double copyWall = 0, startWall = 0, stampWall = 0, copyCpu = 0, stampCpu = 0;
    auto timed = [](const std::vector<std::string>& args, double& wall, double& cpu) {
        const double before = ChildrenCpu();
        const auto t = std::chrono::steady_clock::now();
        const int code = Spawn(args);
        wall += Seconds(std::chrono::steady_clock::now() - t);
        cpu += ChildrenCpu() - before;
        return code;
    };
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(source, work, fs::copy_options::overwrite_existing);
        double unused = 0;
        timed({"/bin/cp", source.string(), copy.string()}, copyWall, copyCpu);
        timed({ZM_PERLINDE_PATH, "run", source.string(), "--no-save"}, startWall, unused);
        state.ResumeTiming();
        if (timed({ZM_PERLINDE_PATH, "stamp", work.string()}, stampWall, stampCpu) != 0)
            state.SkipWithError("perlinde stamp failed");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["copy_ms"] = copyWall / n * 1e3;
    state.counters["start_up_ms"] = startWall / n * 1e3;
    state.counters["vs_copy"] = copyWall > 0 ? stampWall / copyWall : 0;
    state.counters["beyond_start_up_vs_copy"] = copyWall > 0 ? (stampWall - startWall) / copyWall : 0;
    state.counters["cpu_vs_copy"] = copyCpu > 0 ? stampCpu / copyCpu : 0;
}
BENCHMARK(BM_WholeProcess_PerlindeStampOf20MBVsCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// perlinde --help, and perlinde stamps (a listing of the user's stamp book): whole processes.
void BM_WholeProcess_Perlinde(benchmark::State& state, const char* command)
{
    World();
    Spawn({ZM_PERLINDE_PATH, command});   // the modules registered on first use, untimed
    const double cpu = ChildrenCpu();
    for (auto _ : state)
        Spawn({ZM_PERLINDE_PATH, command});
    state.counters["cpu_ms"] = (ChildrenCpu() - cpu) / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK_CAPTURE(BM_WholeProcess_Perlinde, help, "--help")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeProcess_Perlinde, stamps, "stamps")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
