// Fuzzes the REGEDIT4 hive reader; what it reads must write back and read again the same.
#include "platform/registry/registry_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RegistryNode root;
    if (RegistryFile::Parse(text, u"HKEY_CURRENT_USER", "fuzz.reg", root).Failed()) return 0;
    const std::string written = RegistryFile::Format(root, u"HKEY_CURRENT_USER");
    RegistryNode again;
    if (RegistryFile::Parse(written, u"HKEY_CURRENT_USER", "fuzz.reg", again).Failed()) std::abort();
    if (RegistryFile::Format(again, u"HKEY_CURRENT_USER") != written) std::abort();
    return 0;
}
