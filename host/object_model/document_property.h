// One built-in or custom property of a document.
#pragma once

#include "host/object_model/host_object.h"
#include "platform/com/variant.h"

namespace zm::host {

class IDocumentProperty : public IHostObject {
public:
    // {A4216EBC-451D-4249-AECF-D2738E4272EF}
    static constexpr IID iid = MakeGuid(0xA4216EBC, 0x451D, 0x4249,
                                        {0xAE, 0xCF, 0xD2, 0x73, 0x8E, 0x42, 0x72, 0xEF});
    using base_type = IHostObject;

    virtual std::u16string Name() = 0;
    // One of DocPropertyType (1 number, 2 yes/no, 3 date, 4 string, 5 float).
    virtual std::int32_t Type() = 0;
    // The stored value as a variant of the property's type: VT_I4 for a number,
    // VT_BOOL, VT_DATE, VT_BSTR, VT_R8. A built-in property that the document does
    // not hold raises kErrInvalidCall.
    virtual Variant Value() = 0;
    // Converts the value to the property's type; raises DISP_E_TYPEMISMATCH when it
    // does not convert (the property keeps its old value).
    virtual void SetValue(const Variant& value) = 0;
    // Custom properties: removes the property from its collection. Built-in
    // properties cannot be deleted (kErrInvalidCall).
    virtual void Delete() = 0;

protected:
    ~IDocumentProperty() = default;
};

} // namespace zm::host
