// The word processor (Word.Application).
#pragma once

#include "host/object_model/host_application.h"
#include "host/object_model/word/word_document.h"
#include "host/object_model/word/word_selection.h"

namespace zm::host::word {

class IApplication : public IHostApplication {
public:
    // {E8D34086-F865-4A5C-9F1B-CFF6F23B285F}
    static constexpr IID iid = MakeGuid(0xE8D34086, 0xF865, 0x4A5C,
                                        {0x9F, 0x1B, 0xCF, 0xF6, 0xF2, 0x3B, 0x28, 0x5F});
    using base_type = IHostApplication;

    // The document the user works in; none when no document is open.
    virtual ComPtr<IDocument> ActiveDocument() = 0;
    // The active document's selection; none when no document is open.
    virtual ComPtr<ISelection> Selection() = 0;

protected:
    ~IApplication() = default;
};

} // namespace zm::host::word
