// The in-memory spreadsheet: application, workbook, sheets, ranges, drawing objects
// and the window over WorkbookData.
#include "host/memory/memory_application.h"
#include "host/memory/memory_application_base.h"
#include "host/memory/memory_properties.h"
#include "host/memory/memory_shapes.h"
#include "host/object_model/excel/excel_application.h"
#include "host/object_model/host_errors.h"
#include "host/smarttags/smart_tag_text_source.h"
#include "platform/com/com_error.h"
#include "platform/text/utf.h"
#include "platform/text/case_fold.h"

#include <algorithm>
#include <set>

namespace zm::host::memory {

namespace {

using BookPtr = std::shared_ptr<WorkbookData>;
using SheetPtr = std::shared_ptr<SheetData>;

// Range bounds are compared with these two limits to recognize whole rows and the whole sheet.
constexpr std::int32_t kRows = 1048576;
constexpr std::int32_t kColumns = 16384;

// Being noreturn, it can end a function that has a result, as the lookup of a sheet by name does.
[[noreturn]] void Raise(HRESULT hr, const std::u16string& what) { throw ComError(hr, what, u"Excel"); }

// Guards changes of the locked flag of cells and drawing objects. It looks at protectContents
// alone; moving the decision to protectDrawingObjects is left to checkEditable.
void RequireUnprotected(const SheetData& sheet)
{
    if (sheet.protectContents)
        Raise(kErrObjectDefined, u"The sheet \"" + sheet.name + u"\" is protected; unprotect it first.");
}

// The closest setting wins: the cell's own, then its row's, then the sheet's default. With default
// true, row 5 set to false and cell (5, 2) set to true, B5 is locked, C5 is not and A1 is.
bool CellLocked(const SheetData& s, std::int32_t r, std::int32_t c)
{
    if (auto it = s.cellLocked.find({r, c}); it != s.cellLocked.end())
        return it->second;
    if (auto it = s.rowLocked.find(r); it != s.rowLocked.end())
        return it->second;
    return s.defaultLocked;
}

// Starts from the position that equal sizes give and adds the difference of each overridden size
// before index. With size 10 and column 2 set to 25, column 4 starts at 3 * 10 + (25 - 10) = 45.
float Offset(std::int32_t index, float size, const std::map<std::int32_t, float>& sizes)
{
    // Position of the start of row or column `index` (1-based).
    float p = static_cast<float>(index - 1) * size;
    for (auto& [i, v] : sizes) {
        // The map is ordered, so the first entry at or past index ends the sum. The size of index
        // itself does not move its own start.
        if (i >= index) break;
        p += v - size;
    }
    return p;
}

// Gives the sheet's shapes two callbacks for rules that depend on the sheet and its workbook.
// Binding again replaces them with equivalent ones, so ActiveSheetData can do it at every call.
void BindSheet(const SheetPtr& sheet, const BookPtr& book)
{
    // Weak, because the callbacks are stored in the sheet's own shapes: a shared pointer to the
    // sheet would form a cycle and keep it alive forever. Once the sheet is gone, the checks pass.
    std::weak_ptr<SheetData> weak = sheet;
    sheet->shapes->checkEditable = [weak] {
        // Both flags have to be set, so a sheet protected with contents false leaves its drawing
        // objects editable.
        if (auto s = weak.lock(); s && s->protectContents && s->protectDrawingObjects)
            Raise(kErrObjectDefined, u"The sheet \"" + s->name + u"\" protects its drawing objects.");
    };
    std::weak_ptr<WorkbookData> weakBook = book;
    sheet->shapes->checkSelectable = [weak, weakBook] {
        auto s = weak.lock();
        auto b = weakBook.lock();
        // An active index past the last sheet means that no sheet is active, and the selection is
        // refused as well.
        if (s && b && (b->activeSheet >= b->sheets.size() || b->sheets[b->activeSheet] != s))
            Raise(kErrObjectDefined, u"The shape is on the sheet \"" + s->name +
                                         u"\", which is not the active one; only shapes of the active sheet can be selected.");
    };
}

// A rectangle of cells on one sheet, with 1-based, inclusive bounds. It copies no cell data: the
// members work on the shared SheetData, so ranges over the same cells see each other's changes.
// The workbook is needed for the active-sheet test in Select and for the ranges made from this
// one.
class MemoryRange final : public HostObject<excel::IRange> {
public:
    MemoryRange(HostStatePtr host, SheetPtr sheet, CellRect rect, std::shared_ptr<WorkbookData> book)
        : m_host(std::move(host)), m_sheet(std::move(sheet)), m_rect(rect), m_book(std::move(book)) {}
    std::u16string TypeName() override { return u"Range"; }
    std::int32_t Row() override { Enter("Row"); return m_rect.row1; }
    std::int32_t Column() override { Enter("Column"); return m_rect.col1; }
    // Only the top left cell decides: the result is the merge around it or, without one, that
    // single cell, even when this range is larger.
    ComPtr<excel::IRange> MergeArea() override
    {
        Enter("MergeArea");
        for (auto& m : m_sheet->merges)
            if (m.Contains(m_rect.row1, m_rect.col1))
                return Make(m);
        return Make(CellRect{m_rect.row1, m_rect.col1, m_rect.row1, m_rect.col1});
    }
    float Left() override { Enter("Left"); return Offset(m_rect.col1, m_sheet->columnWidth, m_sheet->columnWidths); }
    float Top() override { Enter("Top"); return Offset(m_rect.row1, m_sheet->rowHeight, m_sheet->rowHeights); }
    float Width() override
    {
        Enter("Width");
        // The start of the column after the range minus the start of its first column, so
        // overridden widths count. For columns 2 to 3 of width 10, with column 3 set to 30, that
        // is 50 - 10 = 40.
        return Offset(m_rect.col2 + 1, m_sheet->columnWidth, m_sheet->columnWidths) -
               Offset(m_rect.col1, m_sheet->columnWidth, m_sheet->columnWidths);
    }
    float Height() override
    {
        Enter("Height");
        return Offset(m_rect.row2 + 1, m_sheet->rowHeight, m_sheet->rowHeights) -
               Offset(m_rect.row1, m_sheet->rowHeight, m_sheet->rowHeights);
    }
    void Select() override
    {
        Enter("Select");
        // Tested at each call, since another sheet may have become active after the range was
        // made.
        if (m_book->sheets[m_book->activeSheet] != m_sheet)
            Raise(kErrObjectDefined, u"Cells can only be selected on the active sheet.");
        m_sheet->selection = m_rect;
        m_sheet->activeRow = m_rect.row1;
        m_sheet->activeColumn = m_rect.col1;
        // Selection prefers selected shapes to cells, so a shape left in the list would hide the
        // new range.
        m_sheet->shapes->selected.clear();
    }
    Variant Locked() override
    {
        Enter("Locked");
        std::set<bool> seen;
        std::int32_t rows = m_rect.row2 - m_rect.row1 + 1;
        std::int32_t overridden = 0;
        for (auto& [r, v] : m_sheet->rowLocked)
            if (r >= m_rect.row1 && r <= m_rect.row2) {
                seen.insert(v);
                ++overridden;
            }
        // rowLocked has at most one entry per row, so fewer entries than rows means that some row
        // still follows the default. For rows 3 to 7 that is the case with up to four entries.
        if (overridden < rows)
            seen.insert(m_sheet->defaultLocked);
        for (auto& [rc, v] : m_sheet->cellLocked)
            if (m_rect.Contains(rc.first, rc.second))
                seen.insert(v);
        // A single cell goes by its closest setting. The set may also hold the row or default
        // value that the cell overrides, which would turn the answer into Null.
        if (m_rect.row1 == m_rect.row2 && m_rect.col1 == m_rect.col2)
            return Variant(CellLocked(*m_sheet, m_rect.row1, m_rect.col1));
        return seen.size() == 1 ? Variant(*seen.begin()) : Variant::Null();
    }
    // Stores the flag at the widest level that the rectangle allows: the sheet's default, whole
    // rows, or single cells. Narrower entries inside the rectangle are dropped, because CellLocked
    // would let them win over the new value.
    void SetLocked(bool value) override
    {
        Enter("SetLocked");
        RequireUnprotected(*m_sheet);
        bool allRows = m_rect.row1 == 1 && m_rect.row2 == kRows;
        bool allColumns = m_rect.col1 == 1 && m_rect.col2 == kColumns;
        if (allRows && allColumns) {
            m_sheet->defaultLocked = value;
            m_sheet->rowLocked.clear();
            m_sheet->cellLocked.clear();
        } else if (allColumns) {
            for (std::int32_t r = m_rect.row1; r <= m_rect.row2; ++r)
                m_sheet->rowLocked[r] = value;
            std::erase_if(m_sheet->cellLocked, [&](const auto& e) { return m_rect.Contains(e.first.first, e.first.second); });
        } else {
            // Multiplied in 64 bits, as 1048576 rows by 16383 columns overflow 32. One full
            // column, 1048576 cells, is already over the limit, while whole rows took the branch
            // above.
            if (static_cast<std::int64_t>(m_rect.row2 - m_rect.row1 + 1) * (m_rect.col2 - m_rect.col1 + 1) > 1000000)
                Raise(kErrObjectDefined, u"The in-memory host locks at most a million single cells at once.");
            for (std::int32_t r = m_rect.row1; r <= m_rect.row2; ++r)
                for (std::int32_t c = m_rect.col1; c <= m_rect.col2; ++c)
                    m_sheet->cellLocked[{r, c}] = value;
        }
    }
    void ClearContents() override
    {
        Enter("ClearContents");
        auto& values = m_sheet->values;
        // All cells are checked before the first is erased, so a refusal leaves the range
        // unchanged. Locked cells without an entry in values do not stand in the way.
        if (m_sheet->protectContents)
            for (auto& [rc, text] : values)
                if (m_rect.Contains(rc.first, rc.second) && CellLocked(*m_sheet, rc.first, rc.second))
                    Raise(kErrObjectDefined, u"A locked cell of the protected sheet \"" + m_sheet->name + u"\" cannot be cleared.");
        std::erase_if(values, [&](const auto& e) { return m_rect.Contains(e.first.first, e.first.second); });
    }

private:
    void Enter(const char* member) { m_host->log->Enter(std::string("Range.") + member); }
    ComPtr<excel::IRange> Make(CellRect r) { return MakeHostObject<MemoryRange>(m_host, m_sheet, r, m_book); }
    HostStatePtr m_host;
    SheetPtr m_sheet;
    CellRect m_rect;
    BookPtr m_book;
};

// One shape of a sheet as a drawing object. It shares ownership of the shape data, which therefore
// outlives the shape's deletion; Live tells whether the shape is still on the sheet.
class MemoryDrawingObject final : public HostObject<excel::IDrawingObject> {
public:
    MemoryDrawingObject(HostStatePtr host, SheetPtr sheet, ShapePtr shape)
        : m_host(std::move(host)), m_sheet(std::move(sheet)), m_shape(std::move(shape)) {}
    // Reads the shape without Live, so the type name is available even after the shape was
    // deleted.
    std::u16string TypeName() override { return m_shape->typeName; }
    std::u16string Name() override { Enter("Name"); return Live().name; }
    float Left() override { Enter("Left"); return Live().left; }
    void SetLeft(float v) override { Enter("SetLeft"); Live().left = v; }
    float Top() override { Enter("Top"); return Live().top; }
    void SetTop(float v) override { Enter("SetTop"); Live().top = v; }
    float Width() override { Enter("Width"); return Live().width; }
    float Height() override { Enter("Height"); return Live().height; }
    ComPtr<IShapeRange> ShapeRange() override
    {
        Enter("ShapeRange");
        // Called for its check alone, so that no range is made over a deleted shape.
        Live();
        return MakeMemoryShapeRange(m_host, m_sheet->shapes, {m_shape});
    }
    // Protection is tested first: on a protected sheet a deleted object reports the protection,
    // not the deletion.
    void SetLocked(bool value) override { Enter("SetLocked"); RequireUnprotected(*m_sheet); Live().locked = value; }
    void Select() override
    {
        Enter("Select");
        Live();
        // BindSheet sets this callback. It is tested first because calling an empty std::function
        // throws.
        if (m_sheet->shapes->checkSelectable)
            m_sheet->shapes->checkSelectable();
        m_sheet->shapes->selected = {m_shape->id};
    }
    void Delete() override
    {
        Enter("Delete");
        Live();
        if (m_sheet->shapes->checkEditable)
            m_sheet->shapes->checkEditable();
        std::erase(m_sheet->shapes->items, m_shape);
        // The id has to leave the selection together with the shape. It can still be read here
        // because m_shape keeps the data alive.
        std::erase(m_sheet->shapes->selected, m_shape->id);
    }

private:
    void Enter(const char* member) { m_host->log->Enter(std::string("DrawingObject.") + member); }
    ShapeData& Live()
    {
        auto& items = m_sheet->shapes->items;
        // Compares pointers, so another shape with the same name does not pass for this one.
        if (std::find(items.begin(), items.end(), m_shape) == items.end())
            Raise(kErrObjectDeleted, u"The drawing object was deleted.");
        return *m_shape;
    }
    HostStatePtr m_host;
    SheetPtr m_sheet;
    ShapePtr m_shape;
};

class MemoryPictures final : public HostObject<excel::IPictures> {
public:
    MemoryPictures(HostStatePtr host, SheetPtr sheet) : m_host(std::move(host)), m_sheet(std::move(sheet)) {}
    std::u16string TypeName() override { return u"Pictures"; }
    ComPtr<excel::IDrawingObject> Insert(const std::u16string& fileName) override
    {
        m_host->log->Enter("Pictures.Insert");
        // Asked before the picture is added, so a refused insert leaves the sheet as it was.
        if (m_sheet->shapes->checkEditable)
            m_sheet->shapes->checkEditable();
        ShapePtr s = AddMemoryPicture(*m_host, *m_sheet->shapes, fileName, false);
        // Puts the picture at the top left corner of the sheet's active cell, which need not be on
        // the active sheet of the workbook.
        s->left = Offset(m_sheet->activeColumn, m_sheet->columnWidth, m_sheet->columnWidths);
        s->top = Offset(m_sheet->activeRow, m_sheet->rowHeight, m_sheet->rowHeights);
        return MakeHostObject<MemoryDrawingObject>(m_host, m_sheet, s);
    }

private:
    HostStatePtr m_host;
    SheetPtr m_sheet;
};

// The protection is kept in SheetData, so ranges and drawing objects obtained earlier obey a
// change at once.
class MemoryWorksheet final : public HostObject<excel::IWorksheet> {
public:
    MemoryWorksheet(HostStatePtr host, SheetPtr sheet) : m_host(std::move(host)), m_sheet(std::move(sheet)) {}
    std::u16string TypeName() override { return u"Worksheet"; }
    std::u16string Name() override { Enter("Name"); return m_sheet->name; }
    bool ProtectContents() override { Enter("ProtectContents"); return m_sheet->protectContents; }
    void Protect(const std::optional<std::u16string>& password, std::optional<bool> drawingObjects,
                 std::optional<bool> contents, std::optional<bool>) override
    {
        Enter("Protect");
        // Only a password blocks a second Protect; a sheet protected without one takes the new
        // settings.
        if (m_sheet->protectContents && !m_sheet->protectionPassword.empty())
            Raise(kErrObjectDefined, u"The sheet \"" + m_sheet->name + u"\" is already protected with a password.");
        // Omitted flags count as true, and the last argument is ignored. With contents false the
        // password is dropped, so none stays behind on a sheet that Unprotect regards as open.
        m_sheet->protectContents = contents.value_or(true);
        m_sheet->protectDrawingObjects = drawingObjects.value_or(true);
        m_sheet->protectionPassword = m_sheet->protectContents ? password.value_or(u"") : u"";
    }
    void Unprotect(const std::optional<std::u16string>& password) override
    {
        Enter("Unprotect");
        // On an unprotected sheet the call does nothing, whatever the password.
        if (!m_sheet->protectContents)
            return;
        // A sheet protected without a password opens whatever password is given.
        if (!m_sheet->protectionPassword.empty() && password.value_or(u"") != m_sheet->protectionPassword)
            Raise(kErrObjectDefined, u"The password you supplied is not correct.");
        m_sheet->protectContents = false;
        m_sheet->protectDrawingObjects = false;
        m_sheet->protectionPassword.clear();
    }
    ComPtr<IShapes> Shapes() override { Enter("Shapes"); return MakeMemoryShapes(m_host, m_sheet->shapes); }
    ComPtr<excel::IPictures> Pictures() override
    {
        Enter("Pictures");
        return MakeHostObject<MemoryPictures>(m_host, m_sheet);
    }

private:
    void Enter(const char* member) { m_host->log->Enter(std::string("Worksheet.") + member); }
    HostStatePtr m_host;
    SheetPtr m_sheet;
};

class MemoryWorksheets final : public HostObject<excel::IWorksheets> {
public:
    MemoryWorksheets(HostStatePtr host, BookPtr book) : m_host(std::move(host)), m_book(std::move(book)) {}
    std::u16string TypeName() override { return u"Sheets"; }
    std::int32_t Count() override
    {
        m_host->log->Enter("Worksheets.Count");
        return static_cast<std::int32_t>(m_book->sheets.size());
    }
    ComPtr<excel::IWorksheet> Item(std::int32_t index) override
    {
        m_host->log->Enter("Worksheets.Item");
        // Positions are 1-based: sheet 1 is stored at index 0, and 0 is out of range.
        if (index < 1 || index > static_cast<std::int32_t>(m_book->sheets.size()))
            Raise(kErrSubscriptOutOfRange, u"The workbook has no sheet at that position.");
        return MakeHostObject<MemoryWorksheet>(m_host, m_book->sheets[static_cast<std::size_t>(index - 1)]);
    }
    // Case is ignored, and the first sheet that matches is returned.
    ComPtr<excel::IWorksheet> Item(const std::u16string& name) override
    {
        m_host->log->Enter("Worksheets.Item");
        for (auto& s : m_book->sheets)
            if (zm::text::EqualsIgnoreCase(s->name, name))
                return MakeHostObject<MemoryWorksheet>(m_host, s);
        Raise(kErrSubscriptOutOfRange, u"The workbook has no sheet \"" + name + u"\".");
    }

private:
    HostStatePtr m_host;
    BookPtr m_book;
};

class MemoryWorkbook final : public HostObject<excel::IWorkbook, ISmartTagTextSource> {
public:
    MemoryWorkbook(HostStatePtr host, BookPtr book) : m_host(std::move(host)), m_book(std::move(book)) {}
    std::u16string TypeName() override { return u"Workbook"; }
    std::u16string Name() override { Enter("Name"); return m_book->name; }
    std::u16string Path() override { Enter("Path"); return m_book->path; }
    bool ReadOnly() override { Enter("ReadOnly"); return m_book->readOnly; }
    void Save() override
    {
        Enter("Save");
        if (m_book->readOnly)
            Raise(kErrObjectDefined, u"The workbook \"" + m_book->name + u"\" is read-only; save it under another name.");
        if (m_book->path.empty())
            Raise(kErrObjectDefined, u"The workbook \"" + m_book->name + u"\" has never been saved; it has no file to save to.");
        // No file is written; the counter is the only trace of a successful save.
        ++m_book->saveCount;
    }
    ComPtr<IDocumentProperties> BuiltinDocumentProperties() override
    {
        Enter("BuiltinDocumentProperties");
        // The last argument points into the workbook data and is valid only while that lives;
        // m_book is passed beside it.
        return MakeMemoryProperties(m_host, m_book, &m_book->builtin);
    }
    ComPtr<IDocumentProperties> CustomDocumentProperties() override
    {
        Enter("CustomDocumentProperties");
        return MakeMemoryProperties(m_host, m_book, &m_book->custom);
    }
    ComPtr<excel::IWorksheets> Worksheets() override
    {
        Enter("Worksheets");
        return MakeHostObject<MemoryWorksheets>(m_host, m_book);
    }

    // The cells of the active sheet with text, row by row.
    std::vector<SmartTagTextPiece> SmartTagTexts() override
    {
        std::vector<SmartTagTextPiece> pieces;
        for (auto& [rc, text] : Active().values)
            if (!text.empty())
                pieces.push_back({text, IF_TYPE_CELL});
        return pieces;
    }
    // Finds the text again by its position in the list of SmartTagTexts, so both must skip empty
    // texts and walk in the same order. With "x" in A1, an empty text in A2 and "y" in B2, piece 1
    // is B2. The position holds only while the cells and the active sheet stay the same.
    ComPtr<IDispatch> SmartTagTarget(std::size_t piece, std::int32_t start, std::int32_t length) override
    {
        std::size_t i = 0;
        for (auto& [rc, text] : Active().values) {
            if (text.empty())
                continue;
            if (i++ != piece)
                continue;
            // start is 1-based. In a text of 5 characters start 3 with length 3 just fits, as 3 -
            // 1 + 3 = 5; one more leaves the loop and raises below.
            if (start < 1 || length < 1 || start - 1 + length > static_cast<std::int32_t>(text.size()))
                break;
            // The target is the whole cell; start and length are checked but do not narrow it.
            CellRect cell{rc.first, rc.second, rc.first, rc.second};
            return ComPtr<IDispatch>(MakeHostObject<MemoryRange>(m_host, m_book->sheets[m_book->activeSheet], cell, m_book));
        }
        Raise(kErrInvalidCall, u"There is no such text in the workbook.");
    }

private:
    void Enter(const char* member) { m_host->log->Enter(std::string("Workbook.") + member); }
    SheetData& Active() { return *m_book->sheets.at(m_book->activeSheet); }
    HostStatePtr m_host;
    BookPtr m_book;
};

// The zoom belongs to the host state, so every window object made from that state shares it.
class MemoryWindow final : public HostObject<excel::IWindow> {
public:
    explicit MemoryWindow(HostStatePtr host) : m_host(std::move(host)) {}
    std::u16string TypeName() override { return u"Window"; }
    double Zoom() override { m_host->log->Enter("Window.Zoom"); return m_host->zoom; }
    void SetZoom(double percent) override
    {
        m_host->log->Enter("Window.SetZoom");
        if (percent < 10 || percent > 400)
            Raise(kErrObjectDefined, u"The zoom must lie between 10 and 400 percent.");
        m_host->zoom = percent;
    }

private:
    HostStatePtr m_host;
};

// "5:5" or "3:7" into a row span.
std::optional<std::pair<std::int32_t, std::int32_t>> ParseRows(const std::u16string& text)
{
    auto colon = text.find(u':');
    if (colon == std::u16string::npos)
        return std::nullopt;
    // Seven digits at most keep n under ten million, so the 32-bit sum cannot overflow before the
    // range test. In "1:2:3" the second part is "2:3", which fails on its colon.
    auto number = [](std::u16string_view s) -> std::optional<std::int32_t> {
        if (s.empty() || s.size() > 7) return std::nullopt;
        std::int32_t n = 0;
        for (char16_t c : s) {
            if (c < u'0' || c > u'9') return std::nullopt;
            n = n * 10 + (c - u'0');
        }
        if (n < 1 || n > kRows) return std::nullopt;
        return n;
    };
    auto a = number(std::u16string_view(text).substr(0, colon));
    auto b = number(std::u16string_view(text).substr(colon + 1));
    if (!a || !b)
        return std::nullopt;
    // The ends may come in either order: "7:3" gives rows 3 to 7.
    return std::pair{std::min(*a, *b), std::max(*a, *b)};
}

// The entry to the model, which looks up the active sheet anew when a member needs it. Without a
// workbook the members for active objects and the selection return null, while Cells, Rows and
// Worksheets raise through RequireSheet.
class MemoryExcelApplication final : public MemoryApplicationBase<excel::IApplication> {
public:
    using MemoryApplicationBase::MemoryApplicationBase;
    ComPtr<excel::IRange> ActiveCell() override
    {
        Enter("ActiveCell");
        auto sheet = ActiveSheetData();
        if (!sheet) return {};
        return Range(sheet, {sheet->activeRow, sheet->activeColumn, sheet->activeRow, sheet->activeColumn});
    }
    ComPtr<excel::IWorksheet> ActiveSheet() override
    {
        Enter("ActiveSheet");
        auto sheet = ActiveSheetData();
        if (!sheet) return {};
        return MakeHostObject<MemoryWorksheet>(m_state, sheet);
    }
    ComPtr<excel::IWindow> ActiveWindow() override
    {
        Enter("ActiveWindow");
        if (!m_state->workbook) return {};
        return MakeHostObject<MemoryWindow>(m_state);
    }
    ComPtr<excel::IWorkbook> ActiveWorkbook() override
    {
        Enter("ActiveWorkbook");
        // A workbook without sheets counts as none. The call also binds the shape checks before
        // the sheets are reached through the workbook.
        if (!ActiveSheetData()) return {};
        return MakeHostObject<MemoryWorkbook>(m_state, m_state->workbook);
    }
    ComPtr<excel::IRange> Cells() override
    {
        Enter("Cells");
        // The full grid as one rectangle, which SetLocked recognizes and stores as the sheet's
        // default.
        return Range(RequireSheet(), {1, 1, kRows, kColumns});
    }
    ComPtr<excel::IRange> Cells(std::int32_t row, std::int32_t column) override
    {
        Enter("Cells");
        if (row < 1 || row > kRows || column < 1 || column > kColumns)
            Raise(kErrObjectDefined, u"There is no such cell on the sheet.");
        return Range(RequireSheet(), {row, column, row, column});
    }
    ComPtr<excel::IRange> Rows(const std::u16string& rows) override
    {
        Enter("Rows");
        // Parsed before the sheet is fetched, so a malformed text is reported even when no
        // workbook is open.
        auto span = ParseRows(rows);
        if (!span)
            Raise(kErrObjectDefined, u"\"" + rows + u"\" names no rows of the sheet.");
        return Range(RequireSheet(), {span->first, 1, span->second, kColumns});
    }
    ComPtr<IHostObject> Selection() override
    {
        Enter("Selection");
        auto sheet = ActiveSheetData();
        if (!sheet) return {};
        // Selected shapes come before cells; of several, only the first is returned.
        auto selected = ShapesWithIds(*sheet->shapes, sheet->shapes->selected);
        if (!selected.empty())
            return ComPtr<IHostObject>(MakeHostObject<MemoryDrawingObject>(m_state, sheet, selected.front()));
        return ComPtr<IHostObject>(Range(sheet, sheet->selection));
    }
    ComPtr<excel::IWorksheets> Worksheets() override
    {
        Enter("Worksheets");
        // Called for its check and for binding the sheets; the returned sheet is not needed.
        RequireSheet();
        return MakeHostObject<MemoryWorksheets>(m_state, m_state->workbook);
    }
    void SetCutCopyMode(std::int32_t mode) override { Enter("SetCutCopyMode"); m_state->cutCopyMode = mode; }
    bool ScreenUpdating() override { Enter("ScreenUpdating"); return m_state->screenUpdating; }
    void SetScreenUpdating(bool value) override { Enter("SetScreenUpdating"); m_state->screenUpdating = value; }
    bool Ready() override { Enter("Ready"); return m_state->ready; }

private:
    // Binds all sheets and not just the active one, since Worksheets can hand out each of them.
    // Doing so at every call also covers sheets added to the data later.
    SheetPtr ActiveSheetData()
    {
        auto& book = m_state->workbook;
        if (!book || book->sheets.empty()) return {};
        for (auto& s : book->sheets)
            BindSheet(s, book);
        // activeSheet is a 0-based index; at() throws when it lies past the last sheet.
        return book->sheets.at(book->activeSheet);
    }
    SheetPtr RequireSheet()
    {
        auto s = ActiveSheetData();
        if (!s)
            Raise(kErrObjectDefined, u"No workbook is open.");
        return s;
    }
    ComPtr<excel::IRange> Range(const SheetPtr& sheet, CellRect r)
    {
        return MakeHostObject<MemoryRange>(m_state, sheet, r, m_state->workbook);
    }
};

} // namespace

ComPtr<IHostApplication> MakeMemoryExcelApplication(HostStatePtr state)
{
    return MakeHostObject<MemoryExcelApplication>(std::move(state));
}

// Sets no path: MemoryDocumentOpener fills it in, and Save refuses a workbook whose path is empty.
// The shape checks are not bound here but when an application first looks up its active sheet.
std::shared_ptr<WorkbookData> MakeWorkbookData(const std::vector<std::u16string>& sheetNames)
{
    auto book = std::make_shared<WorkbookData>();
    book->name = u"Book1";
    for (auto& n : sheetNames) {
        auto s = std::make_shared<SheetData>();
        s->name = n;
        book->sheets.push_back(s);
    }
    return book;
}

} // namespace zm::host::memory
