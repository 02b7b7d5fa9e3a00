// The presentation program (PowerPoint.Application).
#pragma once

#include "host/object_model/host_application.h"
#include "host/object_model/powerpoint/powerpoint_document_window.h"
#include "host/object_model/powerpoint/powerpoint_presentation.h"

namespace zm::host::powerpoint {

// Adds the two ways into an open presentation to the shared application interface: the window
// leads on to the selection, the presentation to the document itself. base_type lets FindInterface
// answer for IHostApplication and IHostObject on the same object.
class IApplication : public IHostApplication {
public:
    // {7DC94939-E50D-48FD-A16C-7C018B2B2E23}
    static constexpr IID iid = MakeGuid(0x7DC94939, 0xE50D, 0x48FD,
                                        {0xA1, 0x6C, 0x7C, 0x01, 0x8B, 0x2B, 0x2E, 0x23});
    using base_type = IHostApplication;

    // None when no presentation is open.
    virtual ComPtr<IDocumentWindow> ActiveWindow() = 0;
    virtual ComPtr<IPresentation> ActivePresentation() = 0;

protected:
    ~IApplication() = default;
};

} // namespace zm::host::powerpoint
