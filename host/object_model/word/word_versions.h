// The saved versions of a word-processor document (Versions).
#pragma once

#include "host/object_model/host_object.h"

namespace zm::host::word {

class IVersions : public IHostObject {
public:
    // {A48A310C-044C-4EE3-BB9C-78420E071A55}
    static constexpr IID iid = MakeGuid(0xA48A310C, 0x044C, 0x4EE3,
                                        {0xBB, 0x9C, 0x78, 0x42, 0x0E, 0x07, 0x1A, 0x55});
    using base_type = IHostObject;

    virtual std::int32_t Count() = 0;
    // Keeps the document as it is now as a new version with the comment. A file
    // format that keeps no versions raises kErrObjectDefined and keeps nothing.
    virtual void Save(const std::u16string& comment) = 0;

protected:
    ~IVersions() = default;
};

} // namespace zm::host::word
