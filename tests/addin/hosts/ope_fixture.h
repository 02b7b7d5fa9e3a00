// A host operation object over a document opened by either host model, with a
// small add-in object of its own (the placement settings and the row-lock date).
#pragma once

#include "addin/hosts/IZmStampOpe.h"
#include "addin/hosts/IZmStampOpeSite.h"
#include "host/memory/memory_application.h"
#include "host/memory/memory_document_opener.h"
#include "host/object_model/host_object_impl.h"
#include "host/ooxml/ooxml_document_opener.h"
#include "platform/text/utf.h"
#include "tests/host/ooxml/temp_folder.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zmtest {

// What the add-in object answers; a test sets the fields it needs.
struct FakeOpeSite final : IZmStampOpeSite {
    bool inline_ = false;
    bool behindText = false;
    std::int16_t rotation = 0;
    std::int16_t horz = 1, vert = 1;   // Center, Center
    bool outOfPos01 = false;
    std::u16string rowLockPassword = u"Quiet.Morning7";
    std::u16string rowLockDoc = u"False";
    int rowLockDateCleared = 0;

    bool StampInline() override { return inline_; }
    bool StampBehindText() override { return behindText; }
    std::int16_t StampRotation() override { return rotation; }
    std::int16_t StampHorzPosition() override { return horz; }
    std::int16_t StampVertPosition() override { return vert; }
    bool StampOutOfPos01() override { return outOfPos01; }
    std::u16string StampProtectPassword_RowLock() override { return rowLockPassword; }
    std::u16string IsRowLockDoc() override { return rowLockDoc; }
    void ClearDocProps_RowLockDate() override
    {
        ++rowLockDateCleared;
        rowLockDoc = u"False";
    }
};

enum class Model { Memory, Ooxml };

inline std::string ModelName(const ::testing::TestParamInfo<Model>& info)
{
    return info.param == Model::Memory ? "Memory" : "Ooxml";
}

inline const std::u16string& Seal()
{
    // 96 x 48 pixels: 72 x 36 points at 96 dots per inch.
    static const std::u16string path = zm::text::FromUtf8(std::string(ZM_OFFICE_DATA) + "/seal-96.png");
    return path;
}
constexpr float kSealWidth = 72, kSealHeight = 36;
constexpr char16_t kKey[] = u"Perlinde.dom.yamada.承認";

// Opens the fixture in the model of the test's parameter and sets a host operation
// object of type Ope up over it.
template <typename Ope>
class OpeOver : public ::testing::TestWithParam<Model> {
protected:
    using HostKind = zm::host::HostKind;

    void Open(const std::string& fixture, HostKind kind, zm::host::DocumentPlace place = {})
    {
        if (m_path.empty())
            m_path = m_tmp.Copy(fixture);
        m_kind = kind;
        zm::host::OpenRequest request;
        request.path = m_path;
        request.kind = kind;
        request.place = place;
        if (kind == HostKind::Word && !place.selectionStart)
            request.place.selectionStart = request.place.selectionEnd = 0;
        if (Memory()) {
            // The in-memory model keeps its documents in the opener's state.
            if (!m_state) {
                zm::host::memory::MemoryDocumentOpener opener;
                if (kind == HostKind::Excel)
                    request.place.sheet.reset();
                m_app = opener.Open(request);
                m_state = opener.LastState();
                if (kind == HostKind::Excel)
                    LikeTheExpenseWorkbook(*m_state->workbook);
            }
        } else {
            m_app = zm::host::ooxml::OoxmlDocumentOpener().Open(request);
        }
        m_ope = std::make_unique<Ope>();
        m_ope->Setup(m_app, &m_site);
    }

    // The file model keeps what was done and reopens; the in-memory model goes on.
    void SaveAndReopen(zm::host::DocumentPlace place = {})
    {
        if (Memory())
            return;
        m_ope->DocumentObject()->Save();
        m_ope.reset();
        m_app = {};
        Open({}, m_kind, place);
    }

    // The sheets, merged areas and active cell of expense.xlsx.
    static void LikeTheExpenseWorkbook(zm::host::memory::WorkbookData& book)
    {
        auto like = zm::host::memory::MakeWorkbookData({u"申請", u"明細"});
        book.sheets = like->sheets;
        auto& first = *book.sheets[0];
        first.merges = {{1, 1, 1, 4}, {4, 6, 6, 7}};
        first.activeRow = first.selection.row1 = first.selection.row2 = 4;
        first.activeColumn = first.selection.col1 = first.selection.col2 = 6;
    }

    bool Memory() const { return GetParam() == Model::Memory; }

    template <typename App>
    ComPtr<App> AppAs() const
    {
        return zm::host::QueryAs<App>(m_app);
    }

    zm::ooxml::test::TempFolder m_tmp;
    std::filesystem::path m_path;
    HostKind m_kind = HostKind::Word;
    FakeOpeSite m_site;
    ComPtr<zm::host::IHostApplication> m_app;
    zm::host::memory::HostStatePtr m_state;   // in-memory model only
    std::unique_ptr<Ope> m_ope;
};

} // namespace zmtest
