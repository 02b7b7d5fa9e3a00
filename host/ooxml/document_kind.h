// Which kind of document a package really is, from its main part's content type, whatever
// its file's extension says.
#pragma once

#include <string>

namespace zm::ooxml {

class OpcPackage;

enum class DocumentKind { Unknown, Word, Excel, PowerPoint };

DocumentKind KindOf(OpcPackage& package);
// "a Word document (.docx)", for messages.
std::string KindName(DocumentKind kind);

} // namespace zm::ooxml
