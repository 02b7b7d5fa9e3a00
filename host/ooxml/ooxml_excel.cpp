// The spreadsheet program over a .xlsx: application, workbook, worksheets, ranges,
// window, pictures and drawing objects.
#include "host/object_model/excel/excel_application.h"
#include "host/ooxml/ooxml_application_base.h"
#include "host/ooxml/xml_part.h"
#include "host/smarttags/smart_tag_text_source.h"
#include "platform/fso/native_path.h"
#include "platform/com/com_error.h"
#include "platform/text/case_fold.h"

#include <algorithm>
#include <set>

namespace zm::host::ooxml {

using zm::ooxml::PictureFile;
using zm::ooxml::XmlPart;

namespace {

// Rows and columns count from 1 and both corners belong to the area. Code that takes a range must
// cope with this one without visiting its cells one by one.
constexpr CellArea kAllCells{{1, 1}, {CellRef::kMaxRow, CellRef::kMaxCol}};

ComPtr<excel::IDrawingObject> MakeDrawingObject(HostPtr host, int sheet, ShapeRef shape);

// A sheet index, counted from 0, and an area; nothing of the cells is copied. Position, format and
// contents are looked up in the workbook at each call, so a range held by a caller shows later
// changes.
class Range final : public HostObject<excel::IRange> {
public:
    Range(HostPtr host, int sheet, CellArea area) : m_host(std::move(host)), m_sheet(sheet), m_area(area) {}
    std::u16string TypeName() override { return u"Range"; }
    std::int32_t Row() override { return m_area.first.row; }
    std::int32_t Column() override { return m_area.first.col; }
    // Only the top left cell is asked, so a range of several cells gives the merged area around
    // its first cell.
    ComPtr<excel::IRange> MergeArea() override
    {
        return MakeHostObject<Range>(m_host, m_sheet, Guard([&] { return m_host->excel->MergeArea(m_sheet, m_area.first); }));
    }
    float Left() override { return Geometry().left; }
    float Top() override { return Geometry().top; }
    float Width() override { return Geometry().width; }
    float Height() override { return Geometry().height; }
    void Select() override
    {
        // A selection lives on the active sheet, as the host keeps it.
        if (m_sheet != m_host->excel->ActiveSheet())
            Raise(kErrObjectDefined, u"Cells can only be selected on the active sheet.");
        // The active cell is set first: if that fails, the old selection stays whole. Dropping the
        // shape selection afterwards matters, because a selected shape on this sheet would be
        // reported ahead of the cells.
        Guard([&] { m_host->excel->SetActiveCell(m_sheet, m_area.first); });
        m_host->cellSelection = m_area;
        m_host->selection = {};
    }
    // Gives true or false when all cells agree and Null when they differ. It samples one cell for
    // each format that can occur instead of walking the area, which for a whole sheet would be
    // billions of cells.
    Variant Locked() override
    {
        return Guard([&] {
            // A cell the sheet does not list takes its row's format, else its column's:
            // every listed row and column range inside the area, one unlisted row and
            // column, and every listed cell decide.
            std::optional<bool> seen;
            bool mixed = false;
            auto look = [&](const CellRef& c) {
                bool l = m_host->excel->Locked(m_sheet, c);
                if (seen && *seen != l)
                    mixed = true;
                seen = l;
            };
            pugi::xml_node data = XmlPart::Child(SheetRoot(), "sheetData");
            // The corners go in first, so there is at least one row and one column to look at and
            // the answer is set by the end.
            std::set<int> rows{m_area.first.row, m_area.last.row}, cols{m_area.first.col, m_area.last.col};
            std::set<int> listedRows;
            for (pugi::xml_node r : data.children())
                if (int n = r.attribute("r").as_int(); n >= m_area.first.row && n <= m_area.last.row)
                    listedRows.insert(n);
            rows.insert(listedRows.begin(), listedRows.end());
            // Rows that are not listed have no format of their own, so the first one found stands
            // for the rest. With rows 1, 2 and 4 listed in an area of rows 1 to 9, row 3 is taken
            // and the loop ends.
            for (int n = m_area.first.row; n <= m_area.last.row; ++n)
                if (!listedRows.count(n)) {
                    rows.insert(n);
                    break;
                }
            // The first column that no listed range covers. In columns 1 to 5 with ranges 1 to 2
            // and 3 to 3 it moves from 1 to 3 to 4, and column 4 stands for the unlisted ones.
            // This counts on the ranges standing in ascending order.
            int uncovered = m_area.first.col;
            for (pugi::xml_node c : XmlPart::Child(SheetRoot(), "cols").children()) {
                // The range is cut to the area; a low end above the high end means they do not
                // meet. Its columns share one format, so the two ends are enough.
                int lo = std::max(c.attribute("min").as_int(), m_area.first.col);
                int hi = std::min(c.attribute("max").as_int(), m_area.last.col);
                if (lo > hi)
                    continue;
                cols.insert({lo, hi});
                if (uncovered >= lo && uncovered <= hi)
                    uncovered = hi + 1;
            }
            if (uncovered <= m_area.last.col)
                cols.insert(uncovered);
            for (int r : rows)
                for (int c : cols)
                    look(CellRef{r, c});
            // A listed cell can carry a format that differs from both its row and its column, so
            // the sampled crossings alone could miss it.
            for (pugi::xml_node x : XmlPart::Descendants(data, "c"))
                if (auto c = CellRef::Parse(x.attribute("r").value()); c && m_area.Contains(*c))
                    look(*c);
            return mixed ? Variant::Null() : Variant(*seen);
        });
    }
    void SetLocked(bool value) override
    {
        // The cells' Locked flag only takes effect under protection, so it may not be switched
        // while the contents are protected.
        if (Guard([&] { return m_host->excel->IsProtected(m_sheet); }))
            Raise(kErrObjectDefined, u"The sheet is protected; the cells' protection cannot be changed.");
        Guard([&] { m_host->excel->SetLocked(m_sheet, m_area, value); });
    }
    // Empties the listed cells of the area but keeps the cell elements and their formats. It
    // gathers, then checks, then edits, so one locked cell on a protected sheet refuses the whole
    // call with nothing removed.
    void ClearContents() override
    {
        Guard([&] {
            pugi::xml_node data = XmlPart::Child(SheetRoot(), "sheetData");
            std::vector<pugi::xml_node> cells;
            for (pugi::xml_node x : XmlPart::Descendants(data, "c"))
                if (auto c = CellRef::Parse(x.attribute("r").value()); c && m_area.Contains(*c))
                    cells.push_back(x);
            if (m_host->excel->IsProtected(m_sheet))
                for (pugi::xml_node c : cells)
                    if (m_host->excel->Locked(m_sheet, *CellRef::Parse(c.attribute("r").value())))
                        Raise(kErrObjectDefined, u"The cells are protected; their contents cannot be cleared.");
            // Leaving here keeps a sheet with nothing to clear from being marked as changed.
            if (cells.empty())
                return;
            // Called for its effect of announcing the edit; the returned root is not needed, since
            // the cells are already at hand.
            m_host->excel->SheetElement(m_sheet, true);
            for (pugi::xml_node c : cells) {
                // Value, formula and inline string can each hold the contents, so all three go.
                // The loop also takes repeated children.
                for (const char* child : {"v", "f", "is"})
                    while (pugi::xml_node n = XmlPart::Child(c, child))
                        c.remove_child(n);
                // The type says how the value is to be read, for instance as a shared string
                // index, and means nothing once the value is gone.
                c.remove_attribute("t");
            }
        });
    }

private:
    zm::ooxml::SheetGeometry Geometry()
    {
        return Guard([&] { return m_host->excel->Geometry(m_sheet, m_area); });
    }
    pugi::xml_node SheetRoot()
    {
        return m_host->excel->SheetElement(m_sheet);
    }
    HostPtr m_host;
    int m_sheet;
    CellArea m_area;
};

class Window final : public HostObject<excel::IWindow> {
public:
    explicit Window(HostPtr host) : m_host(std::move(host)) {}
    std::u16string TypeName() override { return u"Window"; }
    double Zoom() override { return m_host->zoom; }
    // Both limits are allowed. The new zoom goes to the shared host state only; the sheet's own
    // stored zoom is read once at opening and not written here.
    void SetZoom(double percent) override
    {
        if (percent < 10 || percent > 400)
            Raise(kErrObjectDefined, u"The zoom must be 10 to 400 percent.");
        m_host->zoom = percent;
    }

private:
    HostPtr m_host;
};

// The automation type of a drawing object by the kind of its shape, as the host names them.
std::u16string DrawingTypeName(pugi::xml_node anchor)
{
    // Compares names without their namespace prefix, so files that use other prefixes are
    // understood too.
    auto isShape = [](pugi::xml_node n) {
        std::string_view l = XmlPart::LocalName(n);
        return n.type() == pugi::node_element &&
               (l == "pic" || l == "sp" || l == "grpSp" || l == "graphicFrame" || l == "cxnSp");
    };
    pugi::xml_node shape = anchor.find_child(isShape);
    // Newer writers wrap the shape in markup-compatibility content; its first choice counts.
    if (!shape)
        if (pugi::xml_node choice = XmlPart::Child(XmlPart::Child(anchor, "AlternateContent"), "Choice"))
            shape = choice.find_child(isShape);
    std::string_view kind = XmlPart::LocalName(shape);
    if (kind == "pic")
        return u"Picture";
    if (kind == "grpSp")
        return u"GroupObject";
    if (kind == "graphicFrame")
        return u"ChartObject";
    if (kind == "cxnSp")
        return u"Line";
    // Also catches an anchor in which no known shape was found.
    if (kind != "sp")
        return u"Drawing";
    pugi::xml_node nv = XmlPart::Child(shape, "nvSpPr");
    // Has to come before the geometry: a text box usually has a plain rectangle as its preset
    // shape and would otherwise be called a Rectangle.
    if (XmlPart::Child(nv, "cNvSpPr").attribute("txBox").as_bool())
        return u"TextBox";
    pugi::xml_node props = XmlPart::Child(shape, "spPr");
    if (XmlPart::Child(props, "custGeom"))
        return u"Drawing";
    std::string_view geometry = XmlPart::Child(props, "prstGeom").attribute("prst").value();
    if (geometry == "ellipse")
        return u"Oval";
    // The prefix test takes in numbered presets such as straightConnector1.
    if (geometry == "line" || geometry.starts_with("straightConnector"))
        return u"Line";
    if (geometry == "arc")
        return u"Arc";
    // The other preset shapes are rectangles to the host's drawing objects.
    return u"Rectangle";
}

// Keeps a reference to the shape rather than the shape itself and resolves it anew at each use.
// Changes go through ShapeToChange, which marks the drawing for saving before anything is edited.
class DrawingObject final : public HostObject<excel::IDrawingObject> {
public:
    DrawingObject(HostPtr host, int sheet, ShapeRef shape) : m_host(std::move(host)), m_sheet(sheet), m_ref(shape) {}
    std::u16string TypeName() override { return DrawingTypeName(Shape().Frame()); }
    std::u16string Name() override { return Shape().Name(); }
    float Left() override { return Geometry().left; }
    void SetLeft(float points) override
    {
        PictureShape s = ShapeToChange();
        // The current top is passed along, so only the horizontal position changes.
        m_host->excel->MoveShape(m_sheet, s, points, Geometry().top);
    }
    float Top() override { return Geometry().top; }
    void SetTop(float points) override
    {
        PictureShape s = ShapeToChange();
        m_host->excel->MoveShape(m_sheet, s, Geometry().left, points);
    }
    float Width() override { return Geometry().width; }
    float Height() override { return Geometry().height; }
    ComPtr<IShapeRange> ShapeRange() override
    {
        Shape();
        return MakeShapeRange(m_host, Place(), std::vector<ShapeRef>{m_ref}, u"ShapeRange");
    }
    void SetLocked(bool value) override
    {
        // The flag sits on the anchor's client data, not on the shape. An anchor without that
        // element is left as it is.
        pugi::xml_node data = XmlPart::Child(ShapeToChange().Frame(), "clientData");
        if (!data)
            return;
        // Added only when missing, so that setting the flag twice does not leave two attributes of
        // the same name.
        if (!data.attribute("fLocksWithSheet"))
            data.append_attribute("fLocksWithSheet");
        data.attribute("fLocksWithSheet") = value ? "1" : "0";
    }
    void Select() override
    {
        Shape();
        SelectShapes(*m_host, Place(), {m_ref}, true);
    }
    void Delete() override
    {
        PictureShape s = Shape();
        // The protection of the shape's own sheet decides, whichever sheet is active.
        if (Guard([&] { return m_host->excel->ProtectsDrawingObjects(m_sheet); }))
            Raise(kErrObjectDefined, u"The sheet is protected; its pictures cannot be deleted.");
        // Marked only after the protection check, so a refused deletion does not cause the drawing
        // to be written. The mark precedes the removal, as the workbook asks for it before a
        // change.
        MarkShapesChanged(*m_host, Place());
        RemoveShape(*m_host, Place(), s);
    }

private:
    ShapePlace Place() const { return {PictureShape::Where::Sheet, m_sheet}; }
    PictureShape Shape() { return Resolve(*m_host, Place(), m_ref); }
    PictureShape ShapeToChange()
    {
        // Resolved before marking, so a shape that cannot be resolved does not mark the drawing.
        PictureShape s = Shape();
        MarkShapesChanged(*m_host, Place());
        return s;
    }
    zm::ooxml::SheetGeometry Geometry() { return m_host->excel->ShapeGeometry(m_sheet, Shape()); }
    HostPtr m_host;
    int m_sheet;
    ShapeRef m_ref;
};

class Pictures final : public HostObject<excel::IPictures> {
public:
    Pictures(HostPtr host, int sheet) : m_host(std::move(host)), m_sheet(sheet) {}
    std::u16string TypeName() override { return u"Pictures"; }
    // Places the picture with its top left corner on that of the active cell of this sheet, which
    // need not be the active sheet.
    ComPtr<excel::IDrawingObject> Insert(const std::u16string& fileName) override
    {
        // The file is read before the sheet is touched, so a bad picture changes nothing. Its
        // error is caught here to be raised as a picture error instead of the general one.
        PictureFile picture = [&] {
            try {
                return PictureFile(std::filesystem::path(zm::fso::NativePath(fileName)));
            } catch (const zm::ooxml::PackageError& e) {
                Raise(kErrBadPicture, zm::text::FromUtf8(e.what()));
            }
        }();
        PictureShape shape = Guard([&] {
            // Checked inside the same guarded step as the insertion, ahead of it, so no anchor is
            // made on a protected sheet.
            if (m_host->excel->ProtectsDrawingObjects(m_sheet))
                Raise(kErrObjectDefined, u"The sheet is protected; pictures cannot be added.");
            CellRef cell = m_host->excel->ActiveCell(m_sheet);
            zm::ooxml::SheetGeometry g = m_host->excel->Geometry(m_sheet, {cell, cell});
            return m_host->excel->AddPicture(m_sheet, picture, g.left, g.top);
        });
        ShapeRef ref = RefOf({PictureShape::Where::Sheet, m_sheet}, shape.Frame());
        // The size the picture file gives, in EMU (12700 to a point), is stored under the new
        // shape's reference, where other objects over the same host can find it.
        m_host->ownSize[ref] = {picture.WidthEmu(), picture.HeightEmu()};
        return MakeDrawingObject(m_host, m_sheet, ref);
    }

private:
    HostPtr m_host;
    int m_sheet;
};

class Worksheet final : public HostObject<excel::IWorksheet> {
public:
    Worksheet(HostPtr host, int sheet) : m_host(std::move(host)), m_sheet(sheet) {}
    std::u16string TypeName() override { return u"Worksheet"; }
    std::u16string Name() override { return m_host->excel->SheetName(m_sheet); }
    bool ProtectContents() override { return Guard([&] { return m_host->excel->IsProtected(m_sheet); }); }
    // Parts that are not mentioned are protected. Existing protection must come off before the new
    // one goes on, which works only if it has no password.
    void Protect(const std::optional<std::u16string>& password, std::optional<bool> drawingObjects,
                 std::optional<bool> contents, std::optional<bool> scenarios) override
    {
        Guard([&] {
            if (m_host->excel->IsProtected(m_sheet)) {
                // Protection without a password takes the new one; with a password it stays.
                if (!m_host->excel->Unprotect(m_sheet, u"") || m_host->excel->IsProtected(m_sheet))
                    Raise(kErrObjectDefined, u"The sheet \"" + Name() + u"\" is protected with a password already.");
            }
            // The order changes here: the settings structure takes contents first, while the
            // method's parameters start with the drawing objects.
            m_host->excel->Protect(m_sheet, password.value_or(u""),
                                   {contents.value_or(true), drawingObjects.value_or(true), scenarios.value_or(true)});
        });
    }
    void Unprotect(const std::optional<std::u16string>& password) override
    {
        Guard([&] {
            // Needed because the workbook's Unprotect also returns false for a sheet that is not
            // protected; without this test such a sheet would be reported as a wrong password.
            if (!m_host->excel->IsProtected(m_sheet))
                return;
            if (!m_host->excel->Unprotect(m_sheet, password.value_or(u"")))
                Raise(kErrObjectDefined, u"The password you supplied is not correct.");
        });
    }
    ComPtr<IShapes> Shapes() override { return MakeShapes(m_host, {PictureShape::Where::Sheet, m_sheet}); }
    // The word class is required, since inside this type the plain name means the method.
    ComPtr<excel::IPictures> Pictures() override { return MakeHostObject<class Pictures>(m_host, m_sheet); }

private:
    HostPtr m_host;
    int m_sheet;
};

class Worksheets final : public HostObject<excel::IWorksheets> {
public:
    explicit Worksheets(HostPtr host) : m_host(std::move(host)) {}
    std::u16string TypeName() override { return u"Sheets"; }
    std::int32_t Count() override { return m_host->excel->SheetCount(); }
    ComPtr<excel::IWorksheet> Item(std::int32_t index) override
    {
        // Callers count sheets from 1 and the workbook from 0, so index 1 becomes sheet 0.
        if (index < 1 || index > Count())
            Raise(kErrSubscriptOutOfRange, u"Subscript out of range.");
        return MakeHostObject<Worksheet>(m_host, index - 1);
    }
    ComPtr<excel::IWorksheet> Item(const std::u16string& name) override
    {
        for (int i = 0; i < Count(); ++i) {
            // Names are matched without regard to case, and the first match in sheet order wins.
            if (zm::text::EqualsIgnoreCase(m_host->excel->SheetName(i), name))
                return MakeHostObject<Worksheet>(m_host, i);
        }
        Raise(kErrSubscriptOutOfRange, u"Subscript out of range.");
    }

private:
    HostPtr m_host;
};

class Workbook final : public OoxmlDocumentBase<excel::IWorkbook, ISmartTagTextSource> {
public:
    using OoxmlDocumentBase::OoxmlDocumentBase;
    // The active sheet's cells that hold text, one piece each; a target is the cell.
    std::vector<SmartTagTextPiece> SmartTagTexts() override
    {
        std::vector<SmartTagTextPiece> out;
        for (auto& [cell, text] : Guard([&] { return m_host->excel->CellTexts(m_host->excel->ActiveSheet()); }))
            out.push_back({text, IF_TYPE_CELL});
        return out;
    }
    // The piece number is the place in the list SmartTagTexts gives, and that list is built again
    // here. It therefore fits only while the same sheet is active and no text cell has been added
    // or emptied.
    ComPtr<IDispatch> SmartTagTarget(std::size_t piece, std::int32_t start, std::int32_t length) override
    {
        int sheet = m_host->excel->ActiveSheet();
        auto cells = Guard([&] { return m_host->excel->CellTexts(sheet); });
        // Start counts from 1. In a text of 5 units, start 3 with length 3 gives 2 + 3 = 5 and
        // passes; length 4 gives 6 and is refused. Both only serve this check, as the target is
        // the whole cell.
        if (piece >= cells.size() || start < 1 || length < 1 ||
            start - 1 + length > static_cast<std::int32_t>(cells[piece].second.size()))
            Raise(kErrInvalidCall, u"There is no such text in the workbook.");
        CellRef c = cells[piece].first;
        return ComPtr<IDispatch>(MakeHostObject<Range>(m_host, sheet, CellArea{c, c}));
    }
    std::u16string TypeName() override { return u"Workbook"; }
    ComPtr<excel::IWorksheets> Worksheets() override { return MakeHostObject<class Worksheets>(m_host); }
};

class Application final : public OoxmlApplicationBase<excel::IApplication> {
public:
    using OoxmlApplicationBase::OoxmlApplicationBase;
    ComPtr<excel::IRange> ActiveCell() override
    {
        int sheet = m_host->excel->ActiveSheet();
        CellRef c = m_host->excel->ActiveCell(sheet);
        return MakeHostObject<Range>(m_host, sheet, CellArea{c, c});
    }
    ComPtr<excel::IWorksheet> ActiveSheet() override { return MakeHostObject<Worksheet>(m_host, m_host->excel->ActiveSheet()); }
    ComPtr<excel::IWindow> ActiveWindow() override { return MakeHostObject<Window>(m_host); }
    ComPtr<excel::IWorkbook> ActiveWorkbook() override { return MakeHostObject<Workbook>(m_host); }
    ComPtr<excel::IRange> Cells() override { return MakeHostObject<Range>(m_host, m_host->excel->ActiveSheet(), kAllCells); }
    // The limits are checked here, before a range is made; the cell is always taken from the sheet
    // active at the time of the call.
    ComPtr<excel::IRange> Cells(std::int32_t row, std::int32_t column) override
    {
        if (row < 1 || row > CellRef::kMaxRow || column < 1 || column > CellRef::kMaxCol)
            Raise(kErrObjectDefined, u"The cell lies outside the sheet.");
        return MakeHostObject<Range>(m_host, m_host->excel->ActiveSheet(), CellArea{{row, column}, {row, column}});
    }
    ComPtr<excel::IRange> Rows(const std::u16string& rows) override
    {
        std::string text = zm::text::ToUtf8(rows);
        auto colon = text.find(':');
        // Gives 0 for anything but plain digits, and 0 is no valid row. Seven digits are enough
        // for the last row, 1048576, and keep the conversion from overflowing.
        auto number = [](const std::string& s) -> int {
            if (s.empty() || s.size() > 7 || s.find_first_not_of("0123456789") != std::string::npos)
                return 0;
            return std::stoi(s);
        };
        // Only "first:last" names rows here, as in the in-memory model.
        int a = number(text.substr(0, colon)), b = colon == std::string::npos ? 0 : number(text.substr(colon + 1));
        // A text without a colon gets 0 as its second number and is refused here, so "3" fails
        // while "3:3" names one row.
        if (a < 1 || b < 1 || a > CellRef::kMaxRow || b > CellRef::kMaxRow)
            Raise(kErrObjectDefined, u"\"" + rows + u"\" names no rows of the sheet.");
        // The ends may come in either order: "5:2" gives rows 2 to 5 across all columns.
        return MakeHostObject<Range>(m_host, m_host->excel->ActiveSheet(),
                                     CellArea{{std::min(a, b), 1}, {std::max(a, b), CellRef::kMaxCol}});
    }
    ComPtr<IHostObject> Selection() override
    {
        int sheet = m_host->excel->ActiveSheet();
        std::vector<ShapeRef> shapes = SelectedShapes(*m_host);
        // A selected shape counts only while its own sheet is active, and of several the first is
        // returned.
        if (!shapes.empty() && m_host->selection.place.index == sheet)
            return MakeDrawingObject(m_host, sheet, shapes.front());
        CellArea area = m_host->cellSelection;
        CellRef active = m_host->excel->ActiveCell(sheet);
        // The stored area can be out of step with the active cell, for example after another sheet
        // became active. An area of A1:B2 with the active cell at D4 gives just D4.
        if (!area.Contains(active))
            area = CellArea{active, active};
        return MakeHostObject<Range>(m_host, sheet, area);
    }
    ComPtr<excel::IWorksheets> Worksheets() override { return MakeHostObject<class Worksheets>(m_host); }
    // Accepted and ignored, so callers that reset the copy mode run on undisturbed.
    void SetCutCopyMode(std::int32_t) override {}
    bool ScreenUpdating() override { return m_host->screenUpdating; }
    void SetScreenUpdating(bool value) override { m_host->screenUpdating = value; }
    bool Ready() override { return true; }
};

ComPtr<excel::IDrawingObject> MakeDrawingObject(HostPtr host, int sheet, ShapeRef shape)
{
    return MakeHostObject<DrawingObject>(std::move(host), sheet, shape);
}

} // namespace

// The host must already have its workbook open, since the members use it without checking.
ComPtr<IHostApplication> MakeExcelApplication(HostPtr host)
{
    return MakeHostObject<Application>(std::move(host));
}

} // namespace zm::host::ooxml
