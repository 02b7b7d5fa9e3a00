// Opens real .docx, .xlsx and .pptx files for the host loop: the host application of the
// request's kind over the file's package, with the request's place (selection, sheet and
// cell, slide) applied.
#pragma once

#include "host/object_model/document_opener.h"
#include "host/ooxml/package_limits.h"
#include "host/ooxml/save_steps.h"

namespace zm::host::ooxml {

class OoxmlDocumentOpener final : public IDocumentOpener {
public:
    explicit OoxmlDocumentOpener(zm::ooxml::PackageLimits limits = {},
                                 zm::ooxml::SaveSteps& steps = zm::ooxml::SaveSteps::System())
        : m_limits(limits), m_steps(&steps) {}

    // Raises ComError (kErrObjectDefined) with a description the user can act on.
    ComPtr<IHostApplication> Open(const OpenRequest& request) override;

    // For the word processor's place options: the text position at the end of paragraph
    // `paragraph` (1-based) or at the start of bookmark `bookmark` of a .docx, to give as
    // DocumentPlace::selectionStart. Raises ComError when the file has no such place.
    static std::int32_t WordPosition(const std::filesystem::path& path, std::optional<int> paragraph,
                                     const std::optional<std::string>& bookmark);

private:
    zm::ooxml::PackageLimits m_limits;
    zm::ooxml::SaveSteps* m_steps;
};

} // namespace zm::host::ooxml
