// Fuzzes the OOXML package opener: every part and its XML, then the object model's opener
// of each host kind over the same file.
#include "host/object_model/document_opener.h"
#include "host/ooxml/ooxml_document_opener.h"
#include "host/ooxml/opc_package.h"
#include "host/ooxml/package_error.h"
#include "platform/com/com_error.h"
#include "tests/support/temporary_folder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The files each input is written to; the folder goes when the run ends.
std::filesystem::path g_folder;

// Walks the package as a consumer would, asking for the content types and package relationships
// before each part's bytes. Only names ending in .xml or .rels are also parsed, since other parts
// may hold binary data; relationships are asked for on every part. A PackageError from any of
// these calls goes to the caller.
void ReadParts(const std::filesystem::path& path)
{
    zm::ooxml::OpcPackage package(path);
    package.Types();
    package.Rels("");
    for (const std::string& name : package.PartNames()) {
        package.ReadPart(name);
        if (name.ends_with(".xml") || name.ends_with(".rels")) package.Xml(name);
        package.Rels(name);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static const zmtest::TemporaryFolder folder("fuzz_ooxml");
    g_folder = folder.Path();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const struct { zm::host::HostKind kind; const char* name; } kinds[] = {
        {zm::host::HostKind::Word, "fuzz.docx"},
        {zm::host::HostKind::Excel, "fuzz.xlsx"},
        {zm::host::HostKind::PowerPoint, "fuzz.pptx"},
    };
    for (const auto& k : kinds) {
        const std::filesystem::path path = g_folder / k.name;
        std::FILE* out = std::fopen(path.c_str(), "wb");
        // A failed write aborts, so that a full disk is not mistaken for a short input. Empty
        // input skips fwrite and leaves the file empty, because "wb" has truncated it.
        if (!out || (size && std::fwrite(data, 1, size, out) != size) || std::fclose(out) != 0) std::abort();
    }
    try {
        ReadParts(g_folder / kinds[0].name);
    } catch (const zm::ooxml::PackageError&) {
        // A refused package ends the input here. Other exception types are not caught, so the
        // fuzzer reports them as crashes.
        return 0;
    }
    for (const auto& k : kinds) {
        zm::host::OpenRequest request;
        request.path = g_folder / k.name;
        request.kind = k.kind;
        request.readOnly = true;
        try {
            zm::host::ooxml::OoxmlDocumentOpener opener;
            opener.Open(request);
        } catch (const ComError&) {
        }
    }
    return 0;
}
