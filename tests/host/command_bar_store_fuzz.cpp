// Fuzzes the command-bar store's reader: a file it takes must write back and read again.
#include "host/commandbars/command_bar_set.h"
#include "tests/support/temporary_folder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
// The folder goes when the run ends.
std::filesystem::path g_folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static const zmtest::TemporaryFolder folder("fuzz_command_bars");
    g_folder = folder.Path();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = g_folder / "bars.xml";
    std::filesystem::remove(g_folder / "bars.xml.damaged");
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out || (size && std::fwrite(data, 1, size, out) != size) || std::fclose(out) != 0) std::abort();
    const auto bars = zm::host::CommandBarSet::Create(zm::host::HostKind::Word);
    if (!bars->Load(file).empty()) return 0;
    bars->Save(file);
    const auto again = zm::host::CommandBarSet::Create(zm::host::HostKind::Word);
    if (!again->Load(file).empty()) std::abort();
    return 0;
}
