/*
 * Tells which Office application a package belongs to by its main part's content type. KindOf
 * finds that part through the package's relationships, looks its type up in [Content_Types].xml
 * and searches it for marker words; KindName turns the result into text for messages.
 */
#include "host/ooxml/document_kind.h"

#include "host/ooxml/content_types.h"
#include "host/ooxml/opc_package.h"

namespace zm::ooxml {

namespace {

constexpr const char* kOfficeDocument = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";

} // namespace

DocumentKind KindOf(OpcPackage& package)
{
    std::string main = package.MainPart(kOfficeDocument);
    if (main.empty() || !package.HasPart("[Content_Types].xml"))
        return DocumentKind::Unknown;
    // Read only: looking must not mark the content types to be written again.
    auto& types = const_cast<pugi::xml_document&>(package.Xml("[Content_Types].xml"));
    std::string type = ContentTypes(types).Of(main);
    // Documents, templates and their macro-enabled forms alike.
    auto has = [&](const char* word) { return type.find(word) != std::string::npos; };
    // A macro-enabled document has application/vnd.ms-word.document.macroEnabled.main+xml, which
    // lacks "wordprocessingml"; hence two words for each kind.
    if (has("wordprocessingml") || has("ms-word"))
        return DocumentKind::Word;
    if (has("spreadsheetml") || has("ms-excel"))
        return DocumentKind::Excel;
    if (has("presentationml") || has("ms-powerpoint"))
        return DocumentKind::PowerPoint;
    return DocumentKind::Unknown;
}

std::string KindName(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Word: return "a Word document (.docx)";
    case DocumentKind::Excel: return "an Excel workbook (.xlsx)";
    case DocumentKind::PowerPoint: return "a PowerPoint presentation (.pptx)";
    // Leaves the switch for the shared return, which also serves a value outside the enumerators.
    case DocumentKind::Unknown: break;
    }
    return "an unknown kind of document";
}

} // namespace zm::ooxml
