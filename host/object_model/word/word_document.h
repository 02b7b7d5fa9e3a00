// A word-processor document (Document).
#pragma once

#include "host/object_model/host_document.h"
#include "host/object_model/shapes.h"
#include "host/object_model/word/word_inline_shapes.h"
#include "host/object_model/word/word_versions.h"

namespace zm::host::word {

class IDocument : public IHostDocument {
public:
    // {A1305113-DA96-41D0-B6FF-095547CB3955}
    static constexpr IID iid = MakeGuid(0xA1305113, 0xDA96, 0x41D0,
                                        {0xB6, 0xFF, 0x09, 0x55, 0x47, 0xCB, 0x39, 0x55});
    using base_type = IHostDocument;

    // WdProtectionType: wdNoProtection (-1) when the document is not protected.
    virtual std::int32_t ProtectionType() = 0;
    // Protects with the type and password ("" protects without a password).
    // An already protected document raises kErrDocumentProtected and stays as it was.
    virtual void Protect(std::int32_t type, bool noReset, const std::u16string& password) = 0;
    // Removes the protection. A wrong password raises kErrWrongPassword; a document
    // that is not protected raises kErrDocumentProtected (the command is not
    // available). Both leave the document as it was.
    virtual void Unprotect(const std::u16string& password) = 0;
    // Floating shapes; AddPicture there anchors to the given range.
    virtual ComPtr<IShapes> Shapes() = 0;
    // The pictures that sit in the main text, in text order.
    virtual ComPtr<IInlineShapes> InlineShapes() = 0;
    virtual ComPtr<IVersions> Versions() = 0;

protected:
    ~IDocument() = default;
};

} // namespace zm::host::word
