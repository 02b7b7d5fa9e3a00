// A document of either host model, opened from a copy of an office fixture, the
// way the add-in meets it: as the active document of the host's application.
#pragma once

#include "host/memory/memory_application.h"
#include "host/memory/memory_document_opener.h"
#include "host/object_model/excel/excel_application.h"
#include "host/object_model/host_object_impl.h"
#include "host/object_model/powerpoint/powerpoint_application.h"
#include "host/object_model/word/word_application.h"
#include "host/ooxml/ooxml_document_opener.h"
#include "tests/host/ooxml/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

namespace zmtest {

enum class Model { Memory, Ooxml };

inline const char* FixtureOf(zm::host::HostKind kind)
{
    switch (kind) {
    case zm::host::HostKind::Word: return "report.docx";
    case zm::host::HostKind::Excel: return "expense.xlsx";
    case zm::host::HostKind::PowerPoint: break;
    }
    return "slides.pptx";
}

// "MemoryWord", "FileExcel"...: names of cases over a model and a host.
inline std::string ModelAndKind(const ::testing::TestParamInfo<std::tuple<Model, zm::host::HostKind>>& info)
{
    static const char* const kKinds[] = {"Word", "Excel", "PowerPoint"};
    return std::string(std::get<0>(info.param) == Model::Memory ? "Memory" : "File") +
           kKinds[static_cast<int>(std::get<1>(info.param))];
}

inline ComPtr<zm::host::IHostDocument> ActiveDocumentOf(const ComPtr<zm::host::IHostApplication>& app)
{
    using namespace zm::host;
    if (auto w = QueryAs<word::IApplication>(app))
        return w->ActiveDocument();
    if (auto x = QueryAs<excel::IApplication>(app))
        return x->ActiveWorkbook();
    return QueryAs<powerpoint::IApplication>(app)->ActivePresentation();
}

class OpenDocument {
public:
    // Opens a fresh copy of the kind's fixture.
    OpenDocument(Model model, zm::host::HostKind kind) : m_model(model), m_kind(kind)
    {
        const std::string fixture = FixtureOf(kind);
        m_path = m_tmp.Copy(fixture);
        Reopen();
    }

    // Opens the file again, as saved last (the in-memory model starts empty; its
    // workbooks have the fixture's two sheets).
    void Reopen(const zm::host::DocumentPlace& place = {})
    {
        m_app = {};
        zm::host::OpenRequest request;
        request.path = m_path;
        request.kind = m_kind;
        request.place = place;
        if (m_model == Model::Memory) {
            request.place = {};
            zm::host::memory::MemoryDocumentOpener opener;
            m_app = opener.Open(request);
            m_state = opener.LastState();
            if (m_kind == zm::host::HostKind::Excel)
                m_state->workbook->sheets = zm::host::memory::MakeWorkbookData({u"申請", u"明細"})->sheets;
        } else {
            m_app = zm::host::ooxml::OoxmlDocumentOpener().Open(request);
        }
    }

    // Spreadsheet: makes the sheet and its cell ("A6" at row 6, column 1) the active
    // ones; the file model saves and reopens there, the in-memory model goes on.
    void Activate(const std::u16string& sheet, std::int32_t row, std::int32_t column, const std::u16string& cell)
    {
        if (m_model == Model::Memory) {
            auto& book = *m_state->workbook;
            for (std::size_t i = 0; i < book.sheets.size(); ++i) {
                if (book.sheets[i]->name != sheet)
                    continue;
                book.activeSheet = i;
                auto& s = *book.sheets[i];
                s.activeRow = s.selection.row1 = s.selection.row2 = row;
                s.activeColumn = s.selection.col1 = s.selection.col2 = column;
            }
            return;
        }
        Document()->Save();
        zm::host::DocumentPlace place;
        place.sheet = sheet;
        place.cell = cell;
        Reopen(place);
    }

    const ComPtr<zm::host::IHostApplication>& App() const { return m_app; }
    ComPtr<zm::host::IHostDocument> Document() const { return ActiveDocumentOf(m_app); }
    // The in-memory host's state (calls, injected failures); null for files.
    const zm::host::memory::HostStatePtr& State() const { return m_state; }
    const std::filesystem::path& Path() const { return m_path; }
    zm::ooxml::test::TempFolder& Folder() { return m_tmp; }

private:
    Model m_model;
    zm::host::HostKind m_kind;
    zm::ooxml::test::TempFolder m_tmp;
    std::filesystem::path m_path;
    ComPtr<zm::host::IHostApplication> m_app;
    zm::host::memory::HostStatePtr m_state;
};

} // namespace zmtest
