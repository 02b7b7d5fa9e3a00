// The pictures that sit in the text like characters (InlineShapes), of a document
// or of a selection.
#pragma once

#include "host/object_model/shape.h"

namespace zm::host::word {

class IInlineShapes : public IHostObject {
public:
    // {0D53A125-CEDE-4EB8-A518-95E28029042D}
    static constexpr IID iid = MakeGuid(0x0D53A125, 0xCEDE, 0x4EB8,
                                        {0xA5, 0x18, 0x95, 0xE2, 0x80, 0x29, 0x04, 0x2D});
    using base_type = IHostObject;

    virtual std::int32_t Count() = 0;
    // 1-based in text order; outside 1..Count raises kErrInvalidCall.
    virtual ComPtr<IShape> Item(std::int32_t index) = 0;
    // Puts a picture from a file into the text at `range`; range omitted: at the
    // selection (of the collection's selection, or the document's start), replacing
    // selected text, and the selection then lies right after the picture.
    // The picture has its own size at 96 dots per inch. A missing or unreadable file
    // raises kErrBadPicture; a protected document raises kErrDocumentProtected.
    // The result is the inline shape (IShape without Id, Name, Rotation, ZOrder).
    virtual ComPtr<IShape> AddPicture(const std::u16string& fileName, bool linkToFile,
                                      bool saveWithDocument, ComPtr<IDispatch> range = {}) = 0;

protected:
    ~IInlineShapes() = default;
};

} // namespace zm::host::word
