// What the object-model classes over a package share: the open package, its document
// model, and what the file does not keep (selection, window state).
#pragma once

#include "host/commandbars/command_bars.h"
#include "host/object_model/com_add_ins.h"
#include "host/object_model/document_properties.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/host_application.h"
#include "host/object_model/host_kind.h"
#include "host/object_model/shapes.h"
#include "host/object_model/shape_range.h"
#include "host/ooxml/excel_workbook.h"
#include "host/ooxml/opc_package.h"
#include "host/ooxml/package_error.h"
#include "host/ooxml/powerpoint_presentation.h"
#include "host/ooxml/word_document.h"
#include "platform/text/utf.h"

#include <map>
#include <memory>
#include <vector>

namespace zm::host::ooxml {

using zm::ooxml::CellArea;
using zm::ooxml::CellRef;
using zm::ooxml::PictureShape;

// Where a shape lives: the word document, sheet n (0-based) or slide n (1-based).
struct ShapePlace {
    PictureShape::Where where;
    int index = 0;
};

// A shape as a handle of the object model holds it: its frame and the id the frame had.
// Before each use the handle finds its frame again among the live frames of its place,
// so a deleted shape raises the object-deleted error and its freed node is never read,
// also when a new shape took the freed node's memory.
struct ShapeRef {
    pugi::xml_node frame;
    std::int32_t id = 0;
    bool operator==(const ShapeRef&) const = default;
    bool operator<(const ShapeRef& o) const
    {
        return frame.internal_object() != o.frame.internal_object() ? frame.internal_object() < o.frame.internal_object()
                                                                    : id < o.id;
    }
};

// The selected shapes (a selection lives in one place: the active sheet, the slide).
struct ShapeSelection {
    ShapePlace place{PictureShape::Where::WordAnchor, 0};
    std::vector<ShapeRef> shapes;
};

struct OoxmlHost {
    HostKind kind = HostKind::Word;
    bool visible = true;
    bool readOnly = false;
    std::unique_ptr<zm::ooxml::OpcPackage> package;
    std::unique_ptr<zm::ooxml::WordDocument> word;
    std::unique_ptr<zm::ooxml::ExcelWorkbook> excel;
    std::unique_ptr<zm::ooxml::PowerPointPresentation> slides;
    zm::ooxml::SaveSteps* steps = &zm::ooxml::SaveSteps::System();
    ComPtr<ICommandBars> commandBars;
    ComPtr<ICOMAddIns> comAddIns;

    // Word: the selection as text positions.
    std::int32_t selStart = 0, selEnd = 0;
    // Excel: the selected cells of the active sheet (the active cell is their top left).
    CellArea cellSelection;
    double zoom = 100;
    bool screenUpdating = true;
    // Selected shapes, in any host; read through SelectedShapes.
    ShapeSelection selection;
    // Own sizes (EMU) of pictures placed in this session.
    std::map<ShapeRef, std::pair<std::int64_t, std::int64_t>> ownSize;
    // Colours set for pictures whose transparency is off (0x00BBGGRR).
    std::map<ShapeRef, std::int32_t> transparencyColor;
};
using HostPtr = std::shared_ptr<OoxmlHost>;

[[noreturn]] void Raise(HRESULT hr, const std::u16string& what);
// Runs a package operation, turning its errors into the host's automation error.
template <typename F>
auto Guard(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const zm::ooxml::PackageError& e) {
        Raise(kErrObjectDefined, zm::text::FromUtf8(e.what()));
    }
}

ComPtr<IDocumentProperties> MakeProperties(HostPtr host, bool builtin);

// The handle of a live frame of the place.
ShapeRef RefOf(const ShapePlace& place, pugi::xml_node frame);
// The shape a handle holds; raises kErrObjectDeleted when it is no longer there.
PictureShape Resolve(OoxmlHost& host, const ShapePlace& place, const ShapeRef& ref);
// Marks the part holding the place's shapes to be written at the next save; every
// change to a shape calls it before it writes.
void MarkShapesChanged(OoxmlHost& host, const ShapePlace& place);
// Removes a shape (a word-processor drawing with its run when nothing else is left in it),
// and what the session kept about it.
void RemoveShape(OoxmlHost& host, const ShapePlace& place, const PictureShape& shape);
// Makes the shapes the selection (added to it unless `replace`). On a sheet other than the
// active one this raises kErrObjectDefined: a selection lives on the active sheet.
void SelectShapes(OoxmlHost& host, const ShapePlace& place, const std::vector<ShapeRef>& shapes, bool replace);
// The selected shapes that are still there.
std::vector<ShapeRef> SelectedShapes(OoxmlHost& host);

// A shape range over the given frames (one frame: also a single shape).
ComPtr<IShapeRange> MakeShapeRange(HostPtr host, ShapePlace place, std::vector<pugi::xml_node> frames,
                                   std::u16string typeName);
ComPtr<IShapeRange> MakeShapeRange(HostPtr host, ShapePlace place, std::vector<ShapeRef> shapes,
                                   std::u16string typeName);
ComPtr<IShapes> MakeShapes(HostPtr host, ShapePlace place);

ComPtr<IHostApplication> MakeWordApplication(HostPtr host);
ComPtr<IHostApplication> MakeExcelApplication(HostPtr host);
ComPtr<IHostApplication> MakePowerPointApplication(HostPtr host);

} // namespace zm::host::ooxml
