/*
 * Turns the document options of the command line into an OpenRequest: the path, the host kind and
 * the user's place in the document. The place is filled in order, and a paragraph or bookmark
 * overwrites what the selection gave. The first option that fails is reported on stderr, sets the
 * exit code and ends the work without a request.
 */
#include "host/commands/document_options.h"

#include "host/object_model/host_kind.h"
#include "host/ooxml/ooxml_document_opener.h"
#include "platform/com/com_error.h"
#include "platform/text/utf.h"

#include <iostream>

namespace zm::host::commands {

namespace {

std::u16string U16(const std::string& s) { return zm::text::FromUtf8(s); }

// "12" or "3:9" into a selection; false when it is neither.
bool ParseSelection(const std::string& text, DocumentPlace& place)
{
    auto colon = text.find(':');
    try {
        std::size_t used = 0;
        int start = std::stoi(text.substr(0, colon), &used);
        // stoi stops at the first character that is no digit, so used must equal the length of the
        // part, or "12x" would pass as 12. For "3:9" used and colon are both 1, and the selection
        // is 3 to 9; "9:3" is refused below.
        if (used != (colon == std::string::npos ? text.size() : colon) || start < 0)
            return false;
        int end = start;
        if (colon != std::string::npos) {
            std::string rest = text.substr(colon + 1);
            end = std::stoi(rest, &used);
            if (used != rest.size() || end < start)
                return false;
        }
        // Written only once both parts have passed, so a refused text leaves place untouched.
        place.selectionStart = start;
        place.selectionEnd = end;
        return true;
    } catch (const std::exception&) {
        // stoi throws when a part has no digits, as in ":9" or "3:", and when the number does not
        // fit an int.
        return false;
    }
}

} // namespace

void ReportError(const std::u16string& text) { std::cerr << "perlinde: " << zm::text::ToUtf8(text) << "\n"; }

std::optional<OpenRequest> MakeOpenRequest(const DocumentOptions& o, int& exitCode)
{
    std::optional<HostKind> kind;
    if (o.host == "word") kind = HostKind::Word;
    else if (o.host == "excel") kind = HostKind::Excel;
    else if (o.host == "powerpoint") kind = HostKind::PowerPoint;
    else {
        // Reached for an empty host too, so the extension decides when no host was named.
        std::filesystem::path p(o.file);
        kind = HostKindForExtension(U16(p.extension().string()));
        if (!kind) {
            ReportError(u"\"" + U16(o.file) + u"\" is no Word, Excel or PowerPoint document (.docx, .xlsx, .pptx); "
                        u"name the host with --host.");
            exitCode = kExitUsage;
            return std::nullopt;
        }
    }
    OpenRequest request;
    request.path = o.file;
    request.kind = *kind;
    if (!o.selection.empty() && !ParseSelection(o.selection, request.place)) {
        ReportError(u"--selection takes START or START:END, offsets into the text, not \"" + U16(o.selection) + u"\".");
        exitCode = kExitUsage;
        return std::nullopt;
    }
    if (o.paragraph || o.bookmark) {
        try {
            std::int32_t at = ooxml::OoxmlDocumentOpener::WordPosition(o.file, o.paragraph, o.bookmark);
            // Equal start and end make an empty selection at the position found.
            request.place.selectionStart = at;
            request.place.selectionEnd = at;
        } catch (const ComError& e) {
            ReportError(e.Description());
            exitCode = kExitDocument;
            return std::nullopt;
        }
    }
    if (!o.sheet.empty()) request.place.sheet = U16(o.sheet);
    if (!o.cell.empty()) request.place.cell = U16(o.cell);
    request.place.slide = o.slide;
    return request;
}

} // namespace zm::host::commands
