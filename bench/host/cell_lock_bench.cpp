// The first row lock of a workbook: unlocking every cell of a sheet of 100,000 cells in
// 30 cell formats (Cells.Locked = False), the document already open. It must stay well
// under 100 ms: each format is given its unlocked twin once, then the cells are restyled.
#include "host/object_model/excel/excel_application.h"
#include "host/object_model/excel/excel_range.h"
#include "host/object_model/host_object_impl.h"
#include "host/ooxml/ooxml_document_opener.h"
#include "host/ooxml/opc_package.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

using namespace zm::host;

namespace {

constexpr int kRows = 10000, kColumns = 10, kFormats = 30;

struct Workbook {
    std::filesystem::path folder, source, work;

    Workbook()
    {
        folder = std::filesystem::temp_directory_path() / ("perlinde-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        source = folder / "cells.xlsx";
        work = folder / "work.xlsx";
        std::filesystem::copy_file(std::filesystem::path(ZM_OFFICE_DATA) / "expense.xlsx", source);
        zm::ooxml::OpcPackage pkg(source);
        std::string sheet = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
        for (int r = 1; r <= kRows; ++r) {
            sheet += "<row r=\"" + std::to_string(r) + "\">";
            for (int c = 0; c < kColumns; ++c)
                sheet += "<c r=\"" + std::string(1, static_cast<char>('A' + c)) + std::to_string(r) + "\" s=\"" +
                         std::to_string((r * kColumns + c) % kFormats) + "\"><v>" + std::to_string(r * c) + "</v></c>";
            sheet += "</row>";
        }
        pkg.WritePart("xl/worksheets/sheet1.xml", sheet + "</sheetData></worksheet>");
        std::string styles = "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                             "<cellXfs count=\"" + std::to_string(kFormats) + "\">";
        for (int i = 0; i < kFormats; ++i)
            styles += "<xf numFmtId=\"" + std::to_string(i) + "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
        pkg.WritePart("xl/styles.xml", styles + "</cellXfs></styleSheet>");
        pkg.Save();
    }
    ~Workbook() { std::filesystem::remove_all(folder); }
};

void BM_UnlockAllCells(benchmark::State& state)
{
    static Workbook book;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(book.source, book.work, std::filesystem::copy_options::overwrite_existing);
        OpenRequest request;
        request.path = book.work;
        request.kind = HostKind::Excel;
        auto app = QueryAs<excel::IApplication>(ooxml::OoxmlDocumentOpener().Open(request));
        auto cells = app->Cells();
        // The sheet and its formats are read before the clock runs, as an open document has them.
        app->Cells(1, 1)->Locked();
        state.ResumeTiming();
        cells->SetLocked(false);
        state.PauseTiming();
        app.Reset();
        state.ResumeTiming();
    }
    state.counters["cells"] = kRows * kColumns;
    state.counters["formats"] = kFormats;
}

} // namespace

BENCHMARK(BM_UnlockAllCells)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
