// The data of the in-memory host: documents built in code by tests, and read back by
// them after the add-in worked on them. The COM objects of memory_*.cpp are views on
// these structures; every view keeps the host state alive.
#pragma once

#include "host/commandbars/command_bars.h"
#include "host/memory/call_log.h"
#include "host/object_model/com_add_ins.h"
#include "host/object_model/host_kind.h"
#include "platform/com/variant.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zm::host::memory {

struct PictureSize {
    float width = 0;    // points
    float height = 0;
};
// The own size of a picture file, nullopt when it is missing or no picture.
using PictureMeasurer = std::function<std::optional<PictureSize>(const std::u16string& path)>;
// Measures with the platform's picture loader (96 dots per inch).
PictureMeasurer DefaultPictureMeasurer();

struct PropertyData {
    std::u16string name;
    std::int32_t type = 4;
    Variant value;
    bool linkToContent = false;
    std::u16string linkSource;
};

struct PropertyStore {
    bool builtin = false;
    std::vector<PropertyData> items;
};

struct ShapeData {
    std::int32_t id = 0;
    std::u16string name;
    std::u16string typeName = u"Picture";   // the drawing object's automation type
    bool isPicture = true;
    bool isInline = false;                  // word processor: sits in the text
    std::u16string fileName;
    std::u16string alternativeText;
    float left = 0, top = 0, width = 0, height = 0;
    float nativeWidth = 0, nativeHeight = 0;
    float rotation = 0;
    bool lockAspectRatio = false;
    bool behindText = false;                // word processor floating shapes
    std::int32_t anchor = 0;                // word processor: text position
    std::int32_t transparentBackground = 0;
    std::int32_t transparencyColor = 0xFFFFFF;
    std::int32_t fillVisible = -1;
    bool locked = true;
};
using ShapePtr = std::shared_ptr<ShapeData>;

// Shapes of one document (word processor), sheet or slide, back to front, and which
// of them are selected.
struct ShapeList {
    std::vector<ShapePtr> items;
    std::vector<std::int32_t> selected;
    // Ids are unique per drawing part, as the file format has them: one counter per sheet
    // or slide, shared by the word processor's floating and inline shapes.
    std::shared_ptr<std::int32_t> nextId;
    // Raises when the container refuses new or changed shapes (protection).
    std::function<void()> checkEditable;
    // Raises when the shapes cannot become the selection (a sheet that is not active).
    std::function<void()> checkSelectable;
    // Called when a shape of the list becomes the selection.
    std::function<void()> onSelect;
};
using ShapeListPtr = std::shared_ptr<ShapeList>;

struct DocumentData {
    std::u16string name = u"Document1";
    std::u16string path;
    bool readOnly = false;
    PropertyStore builtin{true, {}};
    PropertyStore custom{false, {}};
    int saveCount = 0;
};

struct WordDocumentData : DocumentData {
    std::u16string text;                       // paragraphs end in u'\r'
    std::int32_t selectionStart = 0, selectionEnd = 0;
    ShapeListPtr shapes = std::make_shared<ShapeList>();
    ShapeListPtr inlineShapes = std::make_shared<ShapeList>();
    std::int32_t protectionType = -1;
    std::u16string protectionPassword;
    std::vector<std::u16string> versions;      // comments of the saved versions
    std::shared_ptr<std::int32_t> nextShapeId = std::make_shared<std::int32_t>(1);
};

struct CellRect {
    std::int32_t row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    bool Contains(std::int32_t r, std::int32_t c) const
    {
        return r >= row1 && r <= row2 && c >= col1 && c <= col2;
    }
};

struct SheetData {
    std::u16string name = u"Sheet1";
    bool protectContents = false;
    std::u16string protectionPassword;
    bool protectDrawingObjects = false;
    std::map<std::pair<std::int32_t, std::int32_t>, std::u16string> values;
    bool defaultLocked = true;
    std::map<std::int32_t, bool> rowLocked;
    std::map<std::pair<std::int32_t, std::int32_t>, bool> cellLocked;
    std::vector<CellRect> merges;
    float columnWidth = 48, rowHeight = 15;    // points
    std::map<std::int32_t, float> columnWidths, rowHeights;
    std::int32_t activeRow = 1, activeColumn = 1;
    CellRect selection{};                      // when no shape is selected
    ShapeListPtr shapes = std::make_shared<ShapeList>();
};

struct WorkbookData : DocumentData {
    std::vector<std::shared_ptr<SheetData>> sheets;
    std::size_t activeSheet = 0;
};

struct SlideData {
    ShapeListPtr shapes = std::make_shared<ShapeList>();
};

struct PresentationData : DocumentData {
    std::vector<std::shared_ptr<SlideData>> slides;
    std::int32_t currentSlide = 1;
};

// One in-memory host process.
struct HostState {
    HostKind kind = HostKind::Word;
    CallLogPtr log = std::make_shared<CallLog>();
    PictureMeasurer measure = DefaultPictureMeasurer();
    bool visible = true;
    std::u16string version = u"11.0";
    bool ready = true;
    bool screenUpdating = true;
    std::int32_t cutCopyMode = 0;
    double zoom = 100;
    ComPtr<ICommandBars> commandBars;
    ComPtr<ICOMAddIns> comAddIns;
    // The open document of the host's kind; null when none is open.
    std::shared_ptr<WordDocumentData> word;
    std::shared_ptr<WorkbookData> workbook;
    std::shared_ptr<PresentationData> presentation;
};
using HostStatePtr = std::shared_ptr<HostState>;

} // namespace zm::host::memory
