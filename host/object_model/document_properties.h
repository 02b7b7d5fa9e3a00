// A document's built-in or custom property collection.
#pragma once

#include "host/object_model/document_property.h"

#include <optional>

namespace zm::host {

class IDocumentProperties : public IHostObject {
public:
    // {3F43F8C8-0898-4DED-B8C3-6BEA68C5ED2C}
    static constexpr IID iid = MakeGuid(0x3F43F8C8, 0x0898, 0x4DED,
                                        {0xB8, 0xC3, 0x6B, 0xEA, 0x68, 0xC5, 0xED, 0x2C});
    using base_type = IHostObject;

    virtual std::int32_t Count() = 0;
    // The default member. Names compare without regard to ASCII letter case, as the
    // hosts do; a name that is not there raises kErrInvalidCall (never returns none).
    virtual ComPtr<IDocumentProperty> Item(const std::u16string& name) = 0;
    // 1-based position in the collection; outside 1..Count raises kErrInvalidCall.
    virtual ComPtr<IDocumentProperty> Item(std::int32_t index) = 0;
    // Creates a custom property. Unlinked: `value` converted to `type`. Linked:
    // `linkSource` names the linked content and `value` is not used.
    // Raises kErrInvalidCall for a type outside 1..5, an empty or existing name, or a
    // call on the built-in collection; DISP_E_TYPEMISMATCH when the value does not
    // convert. Nothing is added when it raises.
    virtual ComPtr<IDocumentProperty> Add(const std::u16string& name, bool linkToContent,
                                          std::int32_t type, const Variant& value,
                                          const std::optional<std::u16string>& linkSource = {}) = 0;

protected:
    ~IDocumentProperties() = default;
};

} // namespace zm::host
