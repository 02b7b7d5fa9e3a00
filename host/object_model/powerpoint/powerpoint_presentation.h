// A presentation (Presentation).
#pragma once

#include "host/object_model/host_document.h"
#include "host/object_model/powerpoint/powerpoint_slides.h"

namespace zm::host::powerpoint {

// Extends the common document interface with the ordered slide collection, the entry point from
// which a caller reaches a single slide and, through it, the shapes on it.
class IPresentation : public IHostDocument {
public:
    // {BDCA94C0-A0B8-49C6-A5A3-68C92DBB15CE}
    static constexpr IID iid = MakeGuid(0xBDCA94C0, 0xA0B8, 0x49C6,
                                        {0xA5, 0xA3, 0x68, 0xC9, 0x2D, 0xBB, 0x15, 0xCE});
    using base_type = IHostDocument;

    virtual ComPtr<ISlides> Slides() = 0;

protected:
    ~IPresentation() = default;
};

} // namespace zm::host::powerpoint
