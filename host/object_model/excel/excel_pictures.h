// The pictures of a worksheet, older interface (Pictures).
#pragma once

#include "host/object_model/excel/excel_drawing_object.h"

namespace zm::host::excel {

class IPictures : public IHostObject {
public:
    // {05BAD80A-E883-4F3F-A12D-A0228FFE3E02}
    static constexpr IID iid = MakeGuid(0x05BAD80A, 0xE883, 0x4F3F,
                                        {0xA1, 0x2D, 0xA0, 0x22, 0x8F, 0xFE, 0x3E, 0x02});
    using base_type = IHostObject;

    // Inserts a picture from a file at the active cell's top left corner in its own
    // size; it becomes the last shape of the sheet. A missing or unreadable file
    // raises kErrBadPicture.
    virtual ComPtr<IDrawingObject> Insert(const std::u16string& fileName) = 0;

protected:
    ~IPictures() = default;
};

} // namespace zm::host::excel
