// A presentation's window (DocumentWindow).
#pragma once

#include "host/object_model/powerpoint/powerpoint_selection.h"

namespace zm::host::powerpoint {

// Link between the application and what is selected: the application's ActiveWindow hands it out,
// and the selection is then asked of this window, not of the presentation.
class IDocumentWindow : public IHostObject {
public:
    // {E420B895-B700-4B99-BE79-8A15A38B5FFB}
    static constexpr IID iid = MakeGuid(0xE420B895, 0xB700, 0x4B99,
                                        {0xBE, 0x79, 0x8A, 0x15, 0xA3, 0x8B, 0x5F, 0xFB});
    using base_type = IHostObject;

    virtual ComPtr<ISelection> Selection() = 0;

protected:
    ~IDocumentWindow() = default;
};

} // namespace zm::host::powerpoint
