// The floating shapes of a document (word processor), worksheet or slide.
#pragma once

#include "host/object_model/shape.h"

#include <optional>

namespace zm::host {

class IShapes : public IHostObject {
public:
    // {C0EC1C6A-E514-44B3-B01B-0CBFA17F3054}
    static constexpr IID iid = MakeGuid(0xC0EC1C6A, 0xE514, 0x44B3,
                                        {0xB0, 0x1B, 0x0C, 0xBF, 0xA1, 0x7F, 0x30, 0x54});
    using base_type = IHostObject;

    virtual std::int32_t Count() = 0;
    // 1-based, in drawing order (back to front); outside 1..Count raises kErrInvalidCall.
    virtual ComPtr<IShape> Item(std::int32_t index) = 0;
    // Adds a picture from a file (BMP, PNG, JPEG, GIF, EMF). Position omitted: at the
    // anchor (word processor) or 0, 0. A size omitted or -1: the picture's own size at
    // 96 dots per inch (metafiles: their frame). The new shape is in front of the others.
    // `anchor` (word processor only) is a range the shape is anchored to; the other
    // hosts raise kErrInvalidCall when one is given.
    // A missing or unreadable file raises kErrBadPicture and adds nothing.
    virtual ComPtr<IShape> AddPicture(const std::u16string& fileName, bool linkToFile,
                                      bool saveWithDocument,
                                      std::optional<float> left = {}, std::optional<float> top = {},
                                      std::optional<float> width = {}, std::optional<float> height = {},
                                      ComPtr<IDispatch> anchor = {}) = 0;

protected:
    ~IShapes() = default;
};

} // namespace zm::host
