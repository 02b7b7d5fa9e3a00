// What the three document kinds (Word Document, Excel Workbook, PowerPoint
// Presentation) share; the add-in's document property classes reach a document
// through this interface whatever the host.
#pragma once

#include "host/object_model/document_properties.h"

namespace zm::host {

class IHostDocument : public IHostObject {
public:
    // {051028FD-577C-4F75-A94C-C51B8EBAC0F4}
    static constexpr IID iid = MakeGuid(0x051028FD, 0x577C, 0x4F75,
                                        {0xA9, 0x4C, 0xC5, 0x1B, 0x8E, 0xBA, 0xC0, 0xF4});
    using base_type = IHostObject;

    // The file name with its extension ("Report.docx"); a new document's "Document1".
    virtual std::u16string Name() = 0;
    // The folder of the file without a closing separator; "" for a never-saved document.
    virtual std::u16string Path() = 0;
    // True when the document was opened read-only (the presentation program's
    // msoTrue is answered as true).
    virtual bool ReadOnly() = 0;
    // Writes the document to its file. Raises kErrObjectDefined for a read-only
    // document or a document without a path, and the file system's error when the
    // write fails; the file on disk is then unchanged.
    virtual void Save() = 0;
    virtual ComPtr<IDocumentProperties> BuiltinDocumentProperties() = 0;
    virtual ComPtr<IDocumentProperties> CustomDocumentProperties() = 0;

protected:
    ~IHostDocument() = default;
};

} // namespace zm::host
