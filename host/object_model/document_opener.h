// How the host loop gets its application with a document open: the in-memory model
// for tests, the OOXML model for real files. Not an automation interface.
#pragma once

#include "host/commandbars/command_bars.h"
#include "host/object_model/host_application.h"

#include <filesystem>
#include <optional>
#include <string>

namespace zm::host {

// What a file does not store about the user's place in it; perlinde options give it.
struct DocumentPlace {
    // Word processor: the selection, 0-based UTF-16 offsets into the main text
    // (start = end: a cursor). Default: the end of the text.
    std::optional<std::int32_t> selectionStart, selectionEnd;
    // Spreadsheet: the active sheet by name (default: the workbook's active or first
    // sheet) and the active cell as "B3" (default: the sheet's stored one, else A1).
    std::optional<std::u16string> sheet;
    std::optional<std::u16string> cell;
    // Presentation: the current slide, 1-based (default 1).
    std::optional<std::int32_t> slide;
};

struct OpenRequest {
    std::filesystem::path path;
    HostKind kind = HostKind::Word;
    bool readOnly = false;
    // Whether the host counts as visible (IHostApplication::Visible).
    bool visible = true;
    DocumentPlace place;
    // What the application answers from CommandBars() and COMAddIns(): the host
    // loop's command bars (kept between runs) and add-in entries.
    ComPtr<ICommandBars> commandBars;
    ComPtr<ICOMAddIns> comAddIns;
};

class IDocumentOpener {
public:
    virtual ~IDocumentOpener() = default;
    // The host application of the request's kind with the document open and active.
    // Raises ComError with a description a user can act on (no such file, not a
    // document of that kind, damaged package) and opens nothing.
    virtual ComPtr<IHostApplication> Open(const OpenRequest& request) = 0;
};

} // namespace zm::host
