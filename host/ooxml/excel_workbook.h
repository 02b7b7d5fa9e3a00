// The spreadsheet parts of a .xlsx: worksheets, the active sheet and cell (from the file,
// or as the caller says), cell geometry in points, merge areas, pictures on a sheet's
// drawing, sheet protection and the cells' Locked flag through their cell formats.
#pragma once

#include "host/ooxml/cell_ref.h"
#include "host/ooxml/opc_package.h"
#include "host/ooxml/picture_file.h"
#include "host/ooxml/picture_shape.h"

#include <optional>
#include <map>
#include <string>
#include <vector>

namespace zm::ooxml {

struct SheetGeometry {
    float left = 0, top = 0, width = 0, height = 0;   // points
};

// What a sheet's protection covers, as its sheetProtection element stores it.
struct SheetProtection {
    bool contents = true, drawingObjects = true, scenarios = true;
};

class ExcelWorkbook {
public:
    // Throws PackageError when the package holds no workbook.
    explicit ExcelWorkbook(OpcPackage& package);

    OpcPackage& Package() { return m_package; }

    int SheetCount() const { return static_cast<int>(m_sheets.size()); }
    // 0-based.
    std::u16string SheetName(int sheet) const;
    std::optional<int> SheetByName(const std::u16string& name) const;

    int ActiveSheet() const { return m_active; }
    // Throws PackageError for a sheet that is not there.
    void SetActiveSheet(int sheet);
    CellRef ActiveCell(int sheet);
    void SetActiveCell(int sheet, const CellRef& cell);

    // The sheet window's zoom in percent as the file keeps it (100 when it keeps none).
    double Zoom(int sheet);

    SheetGeometry Geometry(int sheet, const CellArea& area);
    // The merged area holding the cell, or the cell itself.
    CellArea MergeArea(int sheet, const CellRef& cell);

    // A picture at a point of the sheet (points), anchored to the cell under it.
    PictureShape AddPicture(int sheet, const PictureFile& picture, float left, float top);
    std::vector<PictureShape> Shapes(int sheet);
    // Position of a shape of the sheet in points, and moving it (the anchor's kind is kept).
    SheetGeometry ShapeGeometry(int sheet, const PictureShape& shape);
    void MoveShape(int sheet, PictureShape& shape, float left, float top);
    // Marks the sheet's drawing to be written at the next save (before a shape is changed).
    void ShapesChanging(int sheet);

    // The sheet's contents are protected (its cells and their formats).
    bool IsProtected(int sheet);
    // Its drawing objects are protected too: no picture is added, moved off or deleted.
    bool ProtectsDrawingObjects(int sheet);
    // Protects what `what` says; the password as salted SHA-512 (kept only with the contents).
    void Protect(int sheet, const std::u16string& password, SheetProtection what = {});
    // True when the password opened the protection (false when wrong or not protected).
    bool Unprotect(int sheet, const std::u16string& password);

    // The sheet's root element; `change` when the caller will edit it.
    pugi::xml_node SheetElement(int sheet, bool change = false) { return SheetRoot(sheet, change); }

    // The text of every cell that holds one, in row order: shared and inline strings, numbers
    // as the file keeps them, TRUE and FALSE.
    std::vector<std::pair<CellRef, std::u16string>> CellTexts(int sheet);

    bool Locked(int sheet, const CellRef& cell);
    // Whole columns (first.row 1, last.row max) and whole rows work without making cells.
    void SetLocked(int sheet, const CellArea& area, bool locked);

private:
    struct Sheet {
        std::u16string name;
        std::string part;
    };

    pugi::xml_node SheetRoot(int sheet, bool change);
    pugi::xml_node DrawingRoot(int sheet, bool create, std::string* drawingPart = nullptr);
    std::string SheetPrefix(int sheet);
    void CheckSheet(int sheet) const;
    double ColumnWidthPt(int sheet, int col);
    double RowHeightPt(int sheet, int row);
    CellRef CellAt(int sheet, double xPt, double yPt, double& dx, double& dy);

    pugi::xml_node Styles(bool change);
    int XfWithLocked(int xf, bool locked);
    bool XfLocked(int xf);
    pugi::xml_node RowNode(pugi::xml_node sheetData, int row, bool create);
    pugi::xml_node CellNode(pugi::xml_node row, const CellRef& cell, bool create);

    OpcPackage& m_package;
    std::map<pugi::xml_node_struct*, std::int32_t> m_lastIds;
    std::string m_workbookPart;
    std::vector<Sheet> m_sheets;
    int m_active = 0;
    std::vector<std::optional<CellRef>> m_activeCells;
};

} // namespace zm::ooxml
