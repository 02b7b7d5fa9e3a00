// A stretch of the word processor's document text (Range).
#pragma once

#include "host/object_model/host_object.h"

namespace zm::host::word {

class IRange : public IHostObject {
public:
    // {735F8C58-544D-4769-9BC4-D0DAE9ACD68C}
    static constexpr IID iid = MakeGuid(0x735F8C58, 0x544D, 0x4769,
                                        {0x9B, 0xC4, 0xD0, 0xDA, 0xE9, 0xAC, 0xD6, 0x8C});
    using base_type = IHostObject;

    // Positions in UTF-16 code units from the start of the main text; Start <= End.
    virtual std::int32_t Start() = 0;
    virtual std::int32_t End() = 0;
    virtual std::u16string Text() = 0;
    // Makes this range the application's selection.
    virtual void Select() = 0;

protected:
    ~IRange() = default;
};

} // namespace zm::host::word
