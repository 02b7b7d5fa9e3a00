// The word processor's selection: where the user's cursor or selected text is.
#pragma once

#include "host/object_model/shape_range.h"
#include "host/object_model/word/word_inline_shapes.h"
#include "host/object_model/word/word_range.h"

namespace zm::host::word {

class ISelection : public IHostObject {
public:
    // {31D8130B-7236-46AB-8240-72B89C62BC2A}
    static constexpr IID iid = MakeGuid(0x31D8130B, 0x7236, 0x46AB,
                                        {0x82, 0x40, 0x72, 0xB8, 0x9C, 0x62, 0xBC, 0x2A});
    using base_type = IHostObject;

    // The selected text (collapsed at the cursor when nothing is selected).
    virtual ComPtr<IRange> Range() = 0;
    // Inline pictures of the selection; AddPicture there places at the selection.
    virtual ComPtr<IInlineShapes> InlineShapes() = 0;
    // The selected floating shapes; an empty range (Count 0) when none is selected.
    virtual ComPtr<IShapeRange> ShapeRange() = 0;
    // Moves (wdMove) or extends (wdExtend) the selection to the end of the unit
    // (wdLine: the end of the paragraph's line; wdStory: the end of the text).
    // Returns how many code units the end moved.
    virtual std::int32_t EndKey(std::int32_t unit, std::int32_t extend) = 0;

protected:
    ~ISelection() = default;
};

} // namespace zm::host::word
