/*
 * Builds a HostState for the requested kind without reading the file, sets the requested place in
 * it and wraps it in an in-memory application. The place is checked against the content made here:
 * an empty text, one sheet or one slide. A place that does not fit raises ComError before m_last
 * is replaced, so LastState still gives the previous host.
 */
#include "host/memory/memory_document_opener.h"

#include "host/memory/memory_application.h"
#include "host/object_model/host_errors.h"
#include "platform/com/com_error.h"
#include "platform/text/utf.h"

namespace zm::host::memory {

namespace {

// "B3" into row 3, column 2; nullopt when it is no cell of a sheet.
std::optional<std::pair<std::int32_t, std::int32_t>> ParseCell(const std::u16string& ref)
{
    std::size_t i = 0;
    std::int64_t column = 0, row = 0;
    // Reads up to three letters as a base-26 number with A as 1: "AB3" gives 1 * 26 + 2 = 28. A
    // fourth letter is left to the digit loop, which rejects it.
    for (; i < ref.size() && i < 3; ++i) {
        char16_t c = ref[i];
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
        if (c < u'A' || c > u'Z') break;
        column = column * 26 + (c - u'A' + 1);
    }
    // Requires at least one letter and one to seven digits, enough for row 1048576.
    if (i == 0 || i == ref.size() || ref.size() - i > 7)
        return std::nullopt;
    for (; i < ref.size(); ++i) {
        if (ref[i] < u'0' || ref[i] > u'9') return std::nullopt;
        row = row * 10 + (ref[i] - u'0');
    }
    // Three letters reach 18278 with ZZZ, so the column needs its own limit; 16384 is XFD.
    if (row < 1 || row > 1048576 || column > 16384)
        return std::nullopt;
    return std::pair{static_cast<std::int32_t>(row), static_cast<std::int32_t>(column)};
}

} // namespace

ComPtr<IHostApplication> MemoryDocumentOpener::Open(const OpenRequest& request)
{
    auto state = std::make_shared<HostState>();
    state->kind = request.kind;
    state->visible = request.visible;
    state->commandBars = request.commandBars;
    state->comAddIns = request.comAddIns;
    std::u16string name = zm::text::FromUtf8(request.path.filename().string());
    std::u16string folder = zm::text::FromUtf8(std::filesystem::absolute(request.path).parent_path().string());
    const DocumentPlace& place = request.place;
    auto fill = [&](DocumentData& d) {
        d.name = name;
        d.path = folder;
        d.readOnly = request.readOnly;
    };
    switch (request.kind) {
    case HostKind::Word: {
        state->word = std::make_shared<WordDocumentData>();
        fill(*state->word);
        // The in-memory document is empty: the only place in it is its start.
        if (place.selectionStart.value_or(0) != 0 || place.selectionEnd.value_or(0) != 0)
            throw ComError(kErrInvalidCall, u"The selection lies beyond the end of the document's text.", u"perlinde");
        break;
    }
    case HostKind::Excel: {
        state->workbook = MakeWorkbookData({place.sheet.value_or(u"Sheet1")});
        fill(*state->workbook);
        if (place.cell) {
            auto cell = ParseCell(*place.cell);
            if (!cell)
                throw ComError(kErrInvalidCall, u"\"" + *place.cell + u"\" is no cell reference such as B3.", u"perlinde");
            auto& sheet = *state->workbook->sheets[0];
            // The selection becomes the one active cell: B3 sets the rows to 3 and the columns to
            // 2.
            sheet.activeRow = sheet.selection.row1 = sheet.selection.row2 = cell->first;
            sheet.activeColumn = sheet.selection.col1 = sheet.selection.col2 = cell->second;
        }
        break;
    }
    case HostKind::PowerPoint: {
        state->presentation = MakePresentationData(1);
        fill(*state->presentation);
        // A request without a slide number means slide 1, the only one made above.
        if (place.slide.value_or(1) != 1)
            throw ComError(kErrInvalidCall, u"The presentation has no such slide.", u"perlinde");
        break;
    }
    }
    m_last = state;
    return MakeMemoryApplication(state);
}

} // namespace zm::host::memory
