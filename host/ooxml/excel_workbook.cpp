/*
 * Reads and edits the worksheets of an .xlsx package as pugixml trees: geometry, pictures, cell
 * texts, protection and cell formats. The constructor resolves the sheets to part names; a sheet
 * is then addressed by its zero-based index in that list, while rows and columns count from 1.
 * SheetRoot, DrawingRoot and Styles fetch a part either to read it or to change it. Positions are
 * in points: CellAt turns a point into a cell and an offset, and Geometry turns cells back into
 * points. SetLocked gives cells the format indices that XfWithLocked finds or adds in the styles
 * part.
 */
#include "host/ooxml/excel_workbook.h"

#include "host/ooxml/drawing_markup.h"
#include "host/ooxml/package_error.h"
#include "host/ooxml/password_hash.h"
#include "host/ooxml/xml_part.h"
#include "platform/text/utf.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace zm::ooxml {

namespace {

constexpr const char* kOfficeDocumentRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr const char* kStylesRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* kDrawingRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
constexpr const char* kDrawingType = "application/vnd.openxmlformats-officedocument.drawing+xml";
constexpr const char* kStylesType = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr const char* kS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kXdr = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
constexpr const char* kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// 914400 EMU and 72 points to the inch give 12700 EMU to the point.
constexpr double kEmuPerPt = 12700.0;
// Width of a digit of the default font (11-point body font) in pixels.
constexpr double kDigitPx = 7.0;

// The worksheet schema fixes the order of a sheet's children, and Excel rejects a file that breaks
// it. Each list names the elements that may stand before the one to be inserted.
const std::initializer_list<std::string_view> kBeforeCols{"sheetPr", "dimension", "sheetViews", "sheetFormatPr"};
const std::initializer_list<std::string_view> kBeforeProtection{"sheetPr",       "dimension", "sheetViews",
                                                                "sheetFormatPr", "cols",      "sheetData",
                                                                "sheetCalcPr"};
const std::initializer_list<std::string_view> kBeforeDrawing{
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr", "sheetProtection",
    "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate", "customSheetViews", "mergeCells",
    "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions", "pageMargins",
    "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "customProperties", "cellWatches", "ignoredErrors",
    "smartTags"};

// An XML boolean may be written 1 or true. A missing attribute has an empty value and so reads as
// off; where absence means on, as with locked, the caller must test for the attribute first.
bool IsOn(pugi::xml_attribute a)
{
    std::string_view v = a.value();
    return v == "1" || v == "true";
}

std::string NodeText(pugi::xml_node n)
{
    std::ostringstream s;
    n.print(s, "", pugi::format_raw);
    return s.str();
}

// Turns a width in digits, as the file stores it, into whole pixels. A width of 9.140625 gives 256
// * 9.140625 + 18 = 2358, then 2358 / 256 * 7 = 64.48, so 64 pixels. Callers multiply by 0.75 (72
// points to 96 pixels) and get 48 points.
double ColumnPxFromWidth(double width)
{
    return std::floor((256.0 * width + std::floor(128.0 / kDigitPx)) / 256.0 * kDigitPx);
}

} // namespace

// Throws PackageError when there is no workbook or no worksheet, so a constructed object has at
// least one sheet and a valid m_active.
ExcelWorkbook::ExcelWorkbook(OpcPackage& package) : m_package(package)
{
    m_workbookPart = package.MainPart(kOfficeDocumentRel);
    std::string file = "\"" + package.Path().filename().string() + "\"";
    if (m_workbookPart.empty() || !package.HasPart(m_workbookPart))
        throw PackageError("The file " + file + " holds no workbook; open a .xlsx file.");
    pugi::xml_node wb = package.Xml(m_workbookPart).document_element();
    std::vector<Relationship> rels = package.Rels(m_workbookPart);
    for (pugi::xml_node s : XmlPart::Child(wb, "sheets").children()) {
        if (XmlPart::LocalName(s) != "sheet")
            continue;
        std::string id;
        // The relationship id stands in a namespaced attribute whose prefix the file may choose,
        // so it is matched by its ending; sheetId has no colon and does not match.
        for (pugi::xml_attribute a = s.first_attribute(); a; a = a.next_attribute())
            if (std::string_view(a.name()).ends_with(":id"))
                id = a.value();
        // Relationships of other types are passed over, so chart sheets get no entry and the
        // indices count worksheets alone. Targets are relative to the workbook part.
        for (const Relationship& r : rels)
            if (r.id == id && r.type.ends_with("/worksheet"))
                m_sheets.push_back({text::FromUtf8(s.attribute("name").value()), Relationships::Resolve(m_workbookPart, r.target)});
    }
    if (m_sheets.empty())
        throw PackageError("The workbook " + file + " has no worksheet to place a stamp on.");
    pugi::xml_node view = XmlPart::Child(XmlPart::Child(wb, "bookViews"), "workbookView");
    // A missing activeTab counts as 0 and one beyond the list is cut to the last sheet. The clamp
    // needs at least one sheet, which the check above ensures.
    m_active = std::clamp(view.attribute("activeTab").as_int(0), 0, SheetCount() - 1);
    m_activeCells.resize(m_sheets.size());
}

void ExcelWorkbook::CheckSheet(int sheet) const
{
    if (sheet < 0 || sheet >= SheetCount())
        throw PackageError("The workbook has no sheet " + std::to_string(sheet + 1) + " (it has " +
                           std::to_string(SheetCount()) + ").");
}

std::u16string ExcelWorkbook::SheetName(int sheet) const
{
    CheckSheet(sheet);
    return m_sheets[static_cast<std::size_t>(sheet)].name;
}

std::optional<int> ExcelWorkbook::SheetByName(const std::u16string& name) const
{
    for (int i = 0; i < SheetCount(); ++i)
        if (m_sheets[static_cast<std::size_t>(i)].name == name)
            return i;
    return std::nullopt;
}

void ExcelWorkbook::SetActiveSheet(int sheet)
{
    CheckSheet(sheet);
    m_active = sheet;
}

// change decides whether the part is fetched for writing or only looked at. Pass true only when an
// edit follows, or an untouched sheet would be marked to be written again.
pugi::xml_node ExcelWorkbook::SheetRoot(int sheet, bool change)
{
    CheckSheet(sheet);
    const std::string& part = m_sheets[static_cast<std::size_t>(sheet)].part;
    return change ? m_package.XmlToChange(part).document_element() : m_package.Xml(part).document_element();
}

std::string ExcelWorkbook::SheetPrefix(int sheet)
{
    return XmlPart::Prefix(SheetRoot(sheet, false), kS, "x");
}

// A cell given to SetActiveCell wins over the file. Otherwise the first selection with a readable
// activeCell is taken, and A1 stands in when there is none.
CellRef ExcelWorkbook::ActiveCell(int sheet)
{
    CheckSheet(sheet);
    if (auto& c = m_activeCells[static_cast<std::size_t>(sheet)])
        return *c;
    pugi::xml_node view = XmlPart::Child(XmlPart::Child(SheetRoot(sheet, false), "sheetViews"), "sheetView");
    for (pugi::xml_node sel = view.first_child(); sel; sel = sel.next_sibling())
        if (XmlPart::LocalName(sel) == "selection")
            if (auto c = CellRef::Parse(sel.attribute("activeCell").value()))
                return *c;
    return CellRef{1, 1};
}

void ExcelWorkbook::SetActiveCell(int sheet, const CellRef& cell)
{
    CheckSheet(sheet);
    m_activeCells[static_cast<std::size_t>(sheet)] = cell;
}

double ExcelWorkbook::Zoom(int sheet)
{
    pugi::xml_node view = XmlPart::Child(XmlPart::Child(SheetRoot(sheet, false), "sheetViews"), "sheetView");
    double zoom = view.attribute("zoomScale").as_double(100);
    // A value outside 10 to 400 percent, the range Excel allows, is dropped for 100 rather than
    // clamped.
    return zoom >= 10 && zoom <= 400 ? zoom : 100;
}

// The first range that covers the column decides. A hidden one gives 0, so it takes up no room;
// one without a width falls through to the sheet's default.
double ExcelWorkbook::ColumnWidthPt(int sheet, int col)
{
    pugi::xml_node root = SheetRoot(sheet, false);
    for (pugi::xml_node c : XmlPart::Child(root, "cols").children()) {
        if (col < c.attribute("min").as_int() || col > c.attribute("max").as_int())
            continue;
        if (IsOn(c.attribute("hidden")))
            return 0;
        if (c.attribute("width"))
            return ColumnPxFromWidth(c.attribute("width").as_double()) * 0.75;
    }
    pugi::xml_node fmt = XmlPart::Child(root, "sheetFormatPr");
    if (fmt.attribute("defaultColWidth"))
        return ColumnPxFromWidth(fmt.attribute("defaultColWidth").as_double()) * 0.75;
    // The default: base width in digits plus padding, rounded up to a multiple of 8 pixels.
    double base = fmt.attribute("baseColWidth").as_double(8);
    // With the base of 8, 8 * 7 + 5 = 61 pixels are rounded up to 64, which is 48 points.
    return std::ceil((base * kDigitPx + 5) / 8) * 8 * 0.75;
}

double ExcelWorkbook::RowHeightPt(int sheet, int row)
{
    pugi::xml_node root = SheetRoot(sheet, false);
    pugi::xml_node data = XmlPart::Child(root, "sheetData");
    pugi::xml_node r = data.find_child([&](pugi::xml_node n) { return n.attribute("r").as_int() == row; });
    if (r && IsOn(r.attribute("hidden")))
        return 0;
    if (r && r.attribute("ht"))
        return r.attribute("ht").as_double();
    return XmlPart::Child(root, "sheetFormatPr").attribute("defaultRowHeight").as_double(15);
}

// left and top are distances in points from the top left corner of A1; width and height cover the
// whole area, both end cells included.
SheetGeometry ExcelWorkbook::Geometry(int sheet, const CellArea& area)
{
    SheetGeometry g;
    for (int c = 1; c < area.first.col; ++c)
        g.left += static_cast<float>(ColumnWidthPt(sheet, c));
    for (int c = area.first.col; c <= area.last.col; ++c)
        g.width += static_cast<float>(ColumnWidthPt(sheet, c));
    // Rows the file does not list have the default height; only the listed ones are walked.
    pugi::xml_node root = SheetRoot(sheet, false);
    double standard = XmlPart::Child(root, "sheetFormatPr").attribute("defaultRowHeight").as_double(15);
    // Starts as if each row had the standard height; the loop then adds the difference of each
    // listed row. With a standard of 15, an area of rows 3 to 4 and row 2 listed at 30 points, top
    // is 30 + 15 = 45 and height stays 30.
    double top = (area.first.row - 1) * standard, height = (area.last.row - area.first.row + 1) * standard;
    for (pugi::xml_node r = XmlPart::Child(root, "sheetData").first_child(); r; r = r.next_sibling()) {
        int n = r.attribute("r").as_int();
        if (n < 1 || n > area.last.row)
            continue;
        double h = IsOn(r.attribute("hidden")) ? 0 : r.attribute("ht") ? r.attribute("ht").as_double() : standard;
        (n < area.first.row ? top : height) += h - standard;
    }
    g.top = static_cast<float>(top);
    g.height = static_cast<float>(height);
    return g;
}

// A cell outside the merged areas comes back as an area of itself, so callers need no special
// case.
CellArea ExcelWorkbook::MergeArea(int sheet, const CellRef& cell)
{
    for (pugi::xml_node m : XmlPart::Child(SheetRoot(sheet, false), "mergeCells").children())
        if (auto area = CellArea::Parse(m.attribute("ref").value()); area && area->Contains(cell))
            return *area;
    return CellArea{cell, cell};
}

// The reverse of Geometry: dx and dy receive what is left of the point inside the cell found.
// Negative coordinates count as 0.
CellRef ExcelWorkbook::CellAt(int sheet, double xPt, double yPt, double& dx, double& dy)
{
    CellRef c{1, 1};
    double x = std::max(0.0, xPt), y = std::max(0.0, yPt);
    // A hidden column is 0 wide and x does not fall below 0, so x >= w steps over it. The walk
    // ends at the last column of a sheet at the latest.
    for (double w = ColumnWidthPt(sheet, c.col); c.col < CellRef::kMaxCol && x >= w; w = ColumnWidthPt(sheet, ++c.col))
        x -= w;
    // Rows the file does not list have the standard height, so they are stepped over at once.
    pugi::xml_node root = SheetRoot(sheet, false);
    double standard = XmlPart::Child(root, "sheetFormatPr").attribute("defaultRowHeight").as_double(15);
    // y is divided by this height below, so a zero or negative default must not get through.
    if (standard <= 0)
        standard = 15;
    // The map puts the rows in ascending order, which the walk below relies on, and keeps one
    // height for each row number.
    std::map<int, double> listed;
    for (pugi::xml_node r = XmlPart::Child(root, "sheetData").first_child(); r; r = r.next_sibling())
        if (int n = r.attribute("r").as_int(); n >= 1)
            listed[n] = IsOn(r.attribute("hidden")) ? 0 : r.attribute("ht") ? r.attribute("ht").as_double() : standard;
    auto it = listed.begin();
    // Each round jumps over the unlisted rows up to the next listed one, then measures that row by
    // its own height. With a standard of 15 and row 3 listed at 30, y = 65 leaves 35 at the top of
    // row 3 and 5 after it, so the result is row 4 with dy 5.
    for (;;) {
        long long next = it == listed.end() ? CellRef::kMaxRow + 1LL : it->first;
        long long steps = static_cast<long long>(y / standard);
        if (c.row + steps < next) {
            c.row = static_cast<int>(std::min<long long>(c.row + steps, CellRef::kMaxRow));
            y -= static_cast<double>(steps) * standard;
            break;
        }
        if (it == listed.end()) {
            c.row = CellRef::kMaxRow;
            break;
        }
        y -= static_cast<double>(next - c.row) * standard;
        c.row = static_cast<int>(next);
        if (y < it->second)
            break;
        y -= it->second;
        ++c.row;
        ++it;
    }
    dx = x;
    dy = y;
    return c;
}

// Returns the root of the sheet's drawing part. When there is none and create is false, the result
// is a null node and drawingPart is left untouched, so test the node before using the name.
pugi::xml_node ExcelWorkbook::DrawingRoot(int sheet, bool create, std::string* drawingPart)
{
    CheckSheet(sheet);
    const std::string& part = m_sheets[static_cast<std::size_t>(sheet)].part;
    pugi::xml_node root = SheetRoot(sheet, false);
    std::string drawing;
    pugi::xml_node ref = XmlPart::Child(root, "drawing");
    if (ref) {
        std::string id;
        for (pugi::xml_attribute a = ref.first_attribute(); a; a = a.next_attribute())
            if (std::string_view(a.name()).ends_with(":id"))
                id = a.value();
        for (const Relationship& r : m_package.Rels(part))
            if (r.id == id)
                drawing = Relationships::Resolve(part, r.target);
    }
    if (drawing.empty()) {
        if (!create)
            return {};
        // A new drawing needs four things that refer to one another: the relationship from the
        // sheet, the content type, the drawing element carrying the relationship's id, and the
        // part itself. If one is missing, Excel cannot follow the sheet to its pictures.
        drawing = m_package.FreePartName("xl/drawings/drawing", ".xml");
        std::string id = m_package.RelsToChange(part).Add(kDrawingRel, drawing);
        m_package.Types().SetOverride(drawing, kDrawingType);
        pugi::xml_node sroot = SheetRoot(sheet, true);
        std::string r = XmlPart::Prefix(sroot, kR, "r");
        std::string s = SheetPrefix(sheet);
        pugi::xml_node d = XmlPart::InsertInOrder(sroot, s + "drawing", kBeforeDrawing);
        d.append_attribute((r + "id").c_str()) = id.c_str();
        pugi::xml_document& doc = m_package.XmlToChange(drawing);
        pugi::xml_node decl = doc.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        decl.append_attribute("standalone") = "yes";
        pugi::xml_node ws = doc.append_child("xdr:wsDr");
        ws.append_attribute("xmlns:xdr") = kXdr;
        ws.append_attribute("xmlns:a") = DrawingMarkup::kA;
    }
    if (drawingPart)
        *drawingPart = drawing;
    return create ? m_package.XmlToChange(drawing).document_element() : m_package.Xml(drawing).document_element();
}

// left and top are in points. The picture is first anchored at A1 and then moved, so that
// MoveShape alone works out cells and offsets.
PictureShape ExcelWorkbook::AddPicture(int sheet, const PictureFile& picture, float left, float top)
{
    std::string drawingPart;
    pugi::xml_node ws = DrawingRoot(sheet, true, &drawingPart);
    std::string media = m_package.FreePartName("xl/media/perlinde", "." + picture.Extension());
    m_package.WritePart(media, picture.Bytes());
    m_package.Types().EnsureDefault(picture.Extension(), picture.ContentType());
    // The relationship belongs to the drawing part, not to the sheet, because r:embed is looked up
    // among the relationships of the part that holds it.
    std::string rel = m_package.RelsToChange(drawingPart).Add(DrawingMarkup::kImageRel, media);
    // Ids are unique in the part and not given twice while it is open.
    std::int32_t& last = m_lastIds[ws.internal_object()];
    // With last at 0 and the ids 2 and 5 in the part, the new id is 6. If that picture is removed,
    // the next one still gets 7, because last remembers 6.
    std::int32_t id = last + 1;
    for (pugi::xml_node x : XmlPart::Descendants(ws, "cNvPr"))
        id = std::max(id, x.attribute("id").as_int() + 1);
    last = id;
    std::string xdr = XmlPart::Prefix(ws, kXdr, "xdr");
    // xdr ends in a colon, which neither the xmlns declaration nor DrawingMarkup::Picture takes,
    // hence the substr calls.
    std::string markup = "<" + xdr + "oneCellAnchor xmlns:" + xdr.substr(0, xdr.size() - 1) + "=\"" + kXdr +
                         "\"><" + xdr + "from><" + xdr + "col>0</" + xdr + "col><" + xdr + "colOff>0</" + xdr +
                         "colOff><" + xdr + "row>0</" + xdr + "row><" + xdr + "rowOff>0</" + xdr + "rowOff></" + xdr +
                         "from><" + xdr + "ext cx=\"" + std::to_string(picture.WidthEmu()) + "\" cy=\"" +
                         std::to_string(picture.HeightEmu()) + "\"/>" +
                         DrawingMarkup::Picture(xdr.substr(0, xdr.size() - 1), id, "Picture " + std::to_string(id), rel,
                                                0, 0, picture.WidthEmu(), picture.HeightEmu()) +
                         "<" + xdr + "clientData/></" + xdr + "oneCellAnchor>";
    if (xdr.empty())
        throw PackageError("The drawing of the sheet uses no prefix for its namespace; it cannot take a picture.");
    ws.append_buffer(markup.data(), markup.size());
    PictureShape shape(PictureShape::Where::Sheet, ws.last_child());
    MoveShape(sheet, shape, left, top);
    return shape;
}

// Takes each anchor whatever it holds, so charts are listed beside pictures. A sheet without a
// drawing gives an empty list, since a null pugixml node has no children.
std::vector<PictureShape> ExcelWorkbook::Shapes(int sheet)
{
    std::vector<PictureShape> out;
    pugi::xml_node ws = DrawingRoot(sheet, false);
    for (pugi::xml_node a = ws.first_child(); a; a = a.next_sibling()) {
        std::string_view n = XmlPart::LocalName(a);
        if (n == "oneCellAnchor" || n == "twoCellAnchor" || n == "absoluteAnchor")
            out.emplace_back(PictureShape::Where::Sheet, a);
    }
    return out;
}

SheetGeometry ExcelWorkbook::ShapeGeometry(int sheet, const PictureShape& shape)
{
    pugi::xml_node a = shape.Frame();
    SheetGeometry g;
    g.width = shape.Width();
    g.height = shape.Height();
    if (XmlPart::LocalName(a) == "absoluteAnchor") {
        pugi::xml_node pos = XmlPart::Child(a, "pos");
        g.left = static_cast<float>(pos.attribute("x").as_llong() / kEmuPerPt);
        g.top = static_cast<float>(pos.attribute("y").as_llong() / kEmuPerPt);
        return g;
    }
    pugi::xml_node from = XmlPart::Child(a, "from");
    auto num = [&](const char* n) { return XmlPart::Child(from, n).text().as_llong(); };
    // The file counts rows and columns from 0, CellRef from 1: row 4 with a rowOff of 63500 lies 5
    // points below the top of row 5.
    CellRef c{static_cast<int>(num("row")) + 1, static_cast<int>(num("col")) + 1};
    SheetGeometry cell = Geometry(sheet, CellArea{c, c});
    g.left = static_cast<float>(cell.left + num("colOff") / kEmuPerPt);
    g.top = static_cast<float>(cell.top + num("rowOff") / kEmuPerPt);
    return g;
}

// Edits the anchor without marking the drawing part as changed. AddPicture has it marked through
// DrawingRoot; for a shape that came from Shapes, ShapesChanging does it.
void ExcelWorkbook::MoveShape(int sheet, PictureShape& shape, float left, float top)
{
    pugi::xml_node a = shape.Frame();
    if (XmlPart::LocalName(a) == "absoluteAnchor") {
        pugi::xml_node pos = XmlPart::Child(a, "pos");
        pos.attribute("x") = std::llround(std::max(0.0f, left) * kEmuPerPt);
        pos.attribute("y") = std::llround(std::max(0.0f, top) * kEmuPerPt);
        return;
    }
    // The end anchor is placed by adding this size to the new corner, so the size has to be read
    // before the old anchor is overwritten.
    SheetGeometry size = ShapeGeometry(sheet, shape);
    auto place = [&](pugi::xml_node at, double x, double y) {
        double dx = 0, dy = 0;
        // With columns 48 points wide, x = 100 falls 4 points into column C, written as col 2 and
        // colOff 50800.
        CellRef c = CellAt(sheet, x, y, dx, dy);
        XmlPart::Child(at, "col").text() = c.col - 1;
        XmlPart::Child(at, "colOff").text() = std::llround(dx * kEmuPerPt);
        XmlPart::Child(at, "row").text() = c.row - 1;
        XmlPart::Child(at, "rowOff").text() = std::llround(dy * kEmuPerPt);
    };
    // A sheet has no room left of column A or above row 1.
    place(XmlPart::Child(a, "from"), left, top);
    if (pugi::xml_node to = XmlPart::Child(a, "to"))
        place(to, std::max(0.0f, left) + size.width, std::max(0.0f, top) + size.height);
}

void ExcelWorkbook::ShapesChanging(int sheet)
{
    std::string part;
    if (DrawingRoot(sheet, false, &part))
        m_package.XmlToChange(part);
}

// Gives the stored text, not the displayed one: numbers and dates keep their raw value, with no
// number format applied. Cells without text are left out.
std::vector<std::pair<CellRef, std::u16string>> ExcelWorkbook::CellTexts(int sheet)
{
    auto textOf = [](pugi::xml_node n) {
        // A string item: its text, or the text of its runs (phonetic runs left out).
        std::string out;
        if (pugi::xml_node t = XmlPart::Child(n, "t"))
            return std::string(t.text().get());
        for (pugi::xml_node r = n.first_child(); r; r = r.next_sibling())
            if (XmlPart::LocalName(r) == "r")
                out += XmlPart::Child(r, "t").text().get();
        return out;
    };
    // Each string item gets an entry, an empty one too, because cells refer to the strings by
    // position.
    std::vector<std::string> shared;
    for (const Relationship& r : m_package.Rels(m_workbookPart))
        if (r.type.ends_with("/sharedStrings")) {
            std::string part = Relationships::Resolve(m_workbookPart, r.target);
            if (m_package.HasPart(part))
                for (pugi::xml_node si = m_package.Xml(part).document_element().first_child(); si; si = si.next_sibling())
                    if (XmlPart::LocalName(si) == "si")
                        shared.push_back(textOf(si));
        }
    std::vector<std::pair<CellRef, std::u16string>> out;
    for (pugi::xml_node row : XmlPart::Child(SheetRoot(sheet, false), "sheetData").children())
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            auto ref = CellRef::Parse(c.attribute("r").value());
            if (!ref || XmlPart::LocalName(c) != "c")
                continue;
            std::string_view t = c.attribute("t").value();
            std::string v = XmlPart::Child(c, "v").text().get();
            std::string text;
            // Here v is an index into shared: 2 means the third string. An index past the end
            // gives empty text, which drops the cell.
            if (t == "s") {
                std::size_t i = static_cast<std::size_t>(std::strtoul(v.c_str(), nullptr, 10));
                text = i < shared.size() ? shared[i] : std::string();
            } else if (t == "inlineStr") {
                text = textOf(XmlPart::Child(c, "is"));
            } else if (t == "b") {
                text = v == "1" ? "TRUE" : v.empty() ? "" : "FALSE";
            } else {
                text = v;
            }
            if (!text.empty())
                out.emplace_back(*ref, text::FromUtf8(text));
        }
    return out;
}

bool ExcelWorkbook::IsProtected(int sheet)
{
    return IsOn(XmlPart::Child(SheetRoot(sheet, false), "sheetProtection").attribute("sheet"));
}

bool ExcelWorkbook::ProtectsDrawingObjects(int sheet)
{
    return IsProtected(sheet) && IsOn(XmlPart::Child(SheetRoot(sheet, false), "sheetProtection").attribute("objects"));
}

void ExcelWorkbook::Protect(int sheet, const std::u16string& password, SheetProtection what)
{
    if (IsProtected(sheet))
        throw PackageError("The sheet \"" + text::ToUtf8(SheetName(sheet)) + "\" is protected already.");
    pugi::xml_node root = SheetRoot(sheet, true);
    // An element may be there with its sheet flag off. It goes first, so that the sheet does not
    // end up with two.
    if (pugi::xml_node old = XmlPart::Child(root, "sheetProtection"))
        root.remove_child(old);
    pugi::xml_node p = XmlPart::InsertInOrder(root, SheetPrefix(sheet) + "sheetProtection", kBeforeProtection);
    // The password is stored as a salted hash, in the same attributes that Unprotect reads back,
    // and only when the contents are protected.
    if (!password.empty() && what.contents) {
        HashedPassword h = PasswordHash::Create(password, PasswordHash::Flavour::Sheet);
        p.append_attribute("algorithmName") = h.algorithmName.c_str();
        p.append_attribute("hashValue") = h.hashValue.c_str();
        p.append_attribute("saltValue") = h.saltValue.c_str();
        p.append_attribute("spinCount") = h.spinCount;
    }
    // Each flag is off unless written; a sheet whose contents stay open is not protected.
    for (auto [name, on] : {std::pair{"sheet", what.contents}, {"objects", what.drawingObjects}, {"scenarios", what.scenarios}})
        if (on)
            p.append_attribute(name) = "1";
}

// Returns false both for a sheet that is not protected and for a password that does not match; the
// sheet is then left as it was.
bool ExcelWorkbook::Unprotect(int sheet, const std::u16string& password)
{
    if (!IsProtected(sheet))
        return false;
    pugi::xml_node root = SheetRoot(sheet, false);
    pugi::xml_node p = XmlPart::Child(root, "sheetProtection");
    // Stays true when the element stores no password at all; the protection then goes whatever
    // password is given.
    bool ok = true;
    if (p.attribute("hashValue")) {
        HashedPassword stored{p.attribute("algorithmName").value(), p.attribute("hashValue").value(),
                              p.attribute("saltValue").value(), static_cast<std::uint32_t>(p.attribute("spinCount").as_ullong())};
        ok = PasswordHash::Verify(stored, password, PasswordHash::Flavour::Sheet);
    } else if (p.attribute("password")) {
        // The 16-bit verifier of older writers, in hexadecimal.
        unsigned v = 0;
        std::sscanf(p.attribute("password").value(), "%x", &v);
        ok = v == PasswordHash::LegacyVerifier(password);
    }
    if (!ok)
        return false;
    // Fetched for writing only now, so that a wrong password does not mark the sheet as changed.
    root = SheetRoot(sheet, true);
    root.remove_child(XmlPart::Child(root, "sheetProtection"));
    return true;
}

// Without a styles part, a read gets a null node, which XfLocked takes as locked; a change creates
// the part first.
pugi::xml_node ExcelWorkbook::Styles(bool change)
{
    std::string part;
    for (const Relationship& r : m_package.Rels(m_workbookPart))
        if (r.type == kStylesRel)
            part = Relationships::Resolve(m_workbookPart, r.target);
    if (part.empty() || !m_package.HasPart(part)) {
        if (!change)
            return {};
        // A relationship may exist although its part does not; its target name is then used and no
        // second relationship is added. Otherwise the name comes from the workbook's folder:
        // xl/workbook.xml gives xl/styles.xml.
        if (part.empty()) {
            part = m_workbookPart.substr(0, m_workbookPart.rfind('/') + 1) + "styles.xml";
            m_package.RelsToChange(m_workbookPart).Add(kStylesRel, part);
        }
        m_package.Types().SetOverride(part, kStylesType);
        // Cells without a format index use format 0, so it must exist, together with the font,
        // fill and border it points at. Excel reserves the first two fills for "none" and
        // "gray125", which is why both are listed.
        std::string minimal = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><styleSheet xmlns=\"" +
                              std::string(kS) +
                              "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                              "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
                              "patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border><left/><right/>"
                              "<top/><bottom/><diagonal/></border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" "
                              "fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\"1\"><xf "
                              "numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs></styleSheet>";
        pugi::xml_document& doc = m_package.XmlToChange(part);
        XmlPart::Parse(minimal, part, doc);
    }
    return change ? m_package.XmlToChange(part).document_element() : m_package.Xml(part).document_element();
}

// Only xf elements count towards the index. A format without a protection element or a locked
// attribute is locked, and so is an index the list does not reach.
bool ExcelWorkbook::XfLocked(int xf)
{
    pugi::xml_node xfs = XmlPart::Child(Styles(false), "cellXfs");
    int i = 0;
    for (pugi::xml_node x = xfs.first_child(); x; x = x.next_sibling()) {
        if (XmlPart::LocalName(x) != "xf")
            continue;
        if (i++ == xf) {
            pugi::xml_node p = XmlPart::Child(x, "protection");
            return !p || !p.attribute("locked") || IsOn(p.attribute("locked"));
        }
    }
    return true;   // cells are locked unless their format says otherwise
}

// Returns the index of a format that differs from xf in its lock, adding one if needed. Existing
// formats are not edited, because other cells may share them; the change is made on a copy in a
// scratch document.
int ExcelWorkbook::XfWithLocked(int xf, bool locked)
{
    if (XfLocked(xf) == locked)
        return xf;
    pugi::xml_node styles = Styles(true);
    pugi::xml_node xfs = XmlPart::Child(styles, "cellXfs");
    std::string s = XmlPart::Prefix(styles, kS, "x");
    if (!xfs) {
        xfs = XmlPart::InsertInOrder(styles, s + "cellXfs", {"numFmts", "fonts", "fills", "borders", "cellStyleXfs"});
        xfs.append_child((s + "xf").c_str()).append_attribute("xfId") = 0;
    }
    std::vector<pugi::xml_node> list;
    for (pugi::xml_node x = xfs.first_child(); x; x = x.next_sibling())
        if (XmlPart::LocalName(x) == "xf")
            list.push_back(x);
    if (xf < 0 || static_cast<std::size_t>(xf) >= list.size())
        xf = 0;
    // The copy keeps every other part of the format: font, fill, border, number format, alignment.
    pugi::xml_document scratch;
    pugi::xml_node copy = scratch.append_copy(list[static_cast<std::size_t>(xf)]);
    pugi::xml_node p = XmlPart::Child(copy, "protection");
    if (!p) {
        // The schema wants protection before extLst, so it cannot simply be appended when an
        // extLst is there.
        pugi::xml_node ext = XmlPart::Child(copy, "extLst");
        p = ext ? copy.insert_child_before((s + "protection").c_str(), ext) : copy.append_child((s + "protection").c_str());
    }
    if (!p.attribute("locked"))
        p.append_attribute("locked");
    p.attribute("locked") = locked ? "1" : "0";
    if (!copy.attribute("applyProtection"))
        copy.append_attribute("applyProtection");
    copy.attribute("applyProtection") = "1";
    // Formats are compared as text. One with the same attributes in another order is not
    // recognised, and a further copy is added.
    std::string wanted = NodeText(copy);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (NodeText(list[i]) == wanted)
            return static_cast<int>(i);
    xfs.append_copy(copy);
    if (xfs.attribute("count"))
        xfs.attribute("count") = static_cast<unsigned>(list.size() + 1);
    // list was gathered before the append, so its size is the new index: five formats, 0 to 4,
    // give index 5 and a count of 6.
    return static_cast<int>(list.size());
}

// Rows have to stand in ascending order, so the search stops at the first larger number, and a new
// row goes in before it or at the end. Without create, a missing row gives a null node.
pugi::xml_node ExcelWorkbook::RowNode(pugi::xml_node sheetData, int row, bool create)
{
    pugi::xml_node before;
    for (pugi::xml_node r = sheetData.first_child(); r; r = r.next_sibling()) {
        if (XmlPart::LocalName(r) != "row")
            continue;
        int n = r.attribute("r").as_int();
        if (n == row)
            return r;
        if (n > row) {
            before = r;
            break;
        }
    }
    if (!create)
        return {};
    std::string s(sheetData.name());
    // A new element takes the prefix of its parent: "x:sheetData" gives "x:", a name without a
    // colon gives nothing.
    s = s.substr(0, s.find(':') == std::string::npos ? 0 : s.find(':') + 1);
    pugi::xml_node r = before ? sheetData.insert_child_before((s + "row").c_str(), before)
                              : sheetData.append_child((s + "row").c_str());
    r.append_attribute("r") = row;
    return r;
}

// Works like RowNode, by column. A cell whose reference cannot be read is passed over. With create
// false, row may be a null node and the result is then null too.
pugi::xml_node ExcelWorkbook::CellNode(pugi::xml_node row, const CellRef& cell, bool create)
{
    pugi::xml_node before;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
        if (XmlPart::LocalName(c) != "c")
            continue;
        auto ref = CellRef::Parse(c.attribute("r").value());
        if (ref && ref->col == cell.col)
            return c;
        if (ref && ref->col > cell.col) {
            before = c;
            break;
        }
    }
    if (!create)
        return {};
    std::string s(row.name());
    s = s.substr(0, s.find(':') == std::string::npos ? 0 : s.find(':') + 1);
    pugi::xml_node c = before ? row.insert_child_before((s + "c").c_str(), before) : row.append_child((s + "c").c_str());
    c.append_attribute("r") = cell.Text().c_str();
    return c;
}

// Asks in the order in which formats apply: the cell's own, the row's if customFormat is on, the
// column's, then format 0. A listed cell without s has format 0; its row and column are not asked.
bool ExcelWorkbook::Locked(int sheet, const CellRef& cell)
{
    pugi::xml_node root = SheetRoot(sheet, false);
    pugi::xml_node row = RowNode(XmlPart::Child(root, "sheetData"), cell.row, false);
    if (pugi::xml_node c = CellNode(row, cell, false))
        return XfLocked(c.attribute("s").as_int());
    if (row && IsOn(row.attribute("customFormat")))
        return XfLocked(row.attribute("s").as_int());
    for (pugi::xml_node c : XmlPart::Child(root, "cols").children())
        if (cell.col >= c.attribute("min").as_int() && cell.col <= c.attribute("max").as_int())
            return XfLocked(c.attribute("style").as_int());
    return XfLocked(0);
}

// Whole columns are formatted through cols, whole rows through their row elements, and other areas
// cell by cell. Cells already listed in the area are restyled in each case, because a cell's own
// format wins over that of its row or column, as Locked shows.
void ExcelWorkbook::SetLocked(int sheet, const CellArea& area, bool locked)
{
    pugi::xml_node root = SheetRoot(sheet, true);
    std::string s = SheetPrefix(sheet);
    pugi::xml_node data = XmlPart::Child(root, "sheetData");
    if (!data)
        data = XmlPart::InsertInOrder(root, s + "sheetData", kBeforeProtection);
    bool wholeRows = area.first.col == 1 && area.last.col == CellRef::kMaxCol;
    bool wholeCols = area.first.row == 1 && area.last.row == CellRef::kMaxRow;
    // Each format in use is looked up and given its twin once, however many cells share it:
    // a sheet of many cells in few formats is restyled in time proportional to its cells.
    std::map<int, int> twins;
    auto twin = [&](int xf) {
        auto it = twins.find(xf);
        if (it == twins.end())
            it = twins.emplace(xf, XfWithLocked(xf, locked)).first;
        return it->second;
    };
    auto restyle = [&](pugi::xml_node n, const char* attr) {
        int xf = twin(n.attribute(attr).as_int());
        if (!n.attribute(attr))
            n.append_attribute(attr);
        n.attribute(attr) = xf;
    };

    // Columns first: they format the cells of rows that the file does not list.
    if (wholeCols) {
        pugi::xml_node cols = XmlPart::Child(root, "cols");
        if (!cols)
            cols = XmlPart::InsertInOrder(root, s + "cols", kBeforeCols);
        // Gathered beforehand, because gap inserts new col elements among them during the walk.
        std::vector<pugi::xml_node> list;
        for (pugi::xml_node c = cols.first_child(); c; c = c.next_sibling())
            if (XmlPart::LocalName(c) == "col")
                list.push_back(c);
        // New column ranges keep the width the sheet's default gave them.
        double defaultPx = std::round(ColumnWidthPt(sheet, CellRef::kMaxCol + 1) / 0.75);
        double defaultWidth = std::trunc(defaultPx / kDigitPx * 256) / 256;
        int next = 1;
        auto gap = [&](int from, int to, pugi::xml_node before) {
            if (from > to)
                return;
            pugi::xml_node c = before ? cols.insert_child_before((s + "col").c_str(), before) : cols.append_child((s + "col").c_str());
            c.append_attribute("min") = from;
            c.append_attribute("max") = to;
            c.append_attribute("width") = defaultWidth;
            c.append_attribute("style") = twin(0);
        };
        // For columns 2 to 6 with only 3 to 4 listed, gap adds 2 to 2 before that range, the range
        // is restyled, next becomes 5, and the call after the loop adds 5 to 6.
        for (pugi::xml_node c : list) {
            int lo = std::max(c.attribute("min").as_int(), area.first.col), hi = std::min(c.attribute("max").as_int(), area.last.col);
            gap(std::max(next, area.first.col), lo - 1, c);
            // A column range that reaches outside the area is left as it is there.
            if (lo <= hi && c.attribute("min").as_int() >= area.first.col && c.attribute("max").as_int() <= area.last.col)
                restyle(c, "style");
            next = std::max(next, c.attribute("max").as_int() + 1);
        }
        gap(std::max(next, area.first.col), area.last.col, pugi::xml_node());
    }
    for (pugi::xml_node r = data.first_child(); r; r = r.next_sibling()) {
        if (XmlPart::LocalName(r) != "row")
            continue;
        int n = r.attribute("r").as_int();
        if (n < area.first.row || n > area.last.row)
            continue;
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            auto ref = CellRef::Parse(c.attribute("r").value());
            if (XmlPart::LocalName(c) == "c" && ref && area.Contains(*ref))
                restyle(c, "s");
        }
        // A row whose customFormat is off is left to the pass below, which runs when the area is
        // not the whole sheet.
        if (wholeRows && IsOn(r.attribute("customFormat")))
            restyle(r, "s");
    }
    // For the whole sheet this is skipped: the columns already format the unlisted rows, and no
    // element has to be made for each row. Rows with customFormat on were restyled in the loop
    // above.
    if (wholeRows && !wholeCols) {
        for (int n = area.first.row; n <= area.last.row; ++n) {
            pugi::xml_node r = RowNode(data, n, true);
            if (!IsOn(r.attribute("customFormat"))) {
                restyle(r, "s");
                if (!r.attribute("customFormat"))
                    r.append_attribute("customFormat");
                r.attribute("customFormat") = "1";
            }
        }
    } else if (!wholeRows && !wholeCols) {
        for (int n = area.first.row; n <= area.last.row; ++n)
            for (int c = area.first.col; c <= area.last.col; ++c) {
                pugi::xml_node cell = CellNode(RowNode(data, n, true), CellRef{n, c}, true);
                // Cells that were listed before got their s in the loop above, so only those just
                // created lack it.
                if (!cell.attribute("s"))
                    restyle(cell, "s");
            }
    }
}

} // namespace zm::ooxml
