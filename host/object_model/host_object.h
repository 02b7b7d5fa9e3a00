// Base of every object the Office stand-in hands to an add-in.
//
// Conventions of the whole object model (host/object_model, host/commandbars):
// - Objects are COM objects: counted with AddRef/Release and held in ComPtr. They can
//   travel as VT_DISPATCH in a Variant and are reached by QueryInterface for their
//   typed interface, because they cross into add-in modules loaded by class activation.
// - A call by member name is a call of the typed interface's member of that name.
//   IDispatch::Invoke answers DISP_E_MEMBERNOTFOUND: nothing here is late-bound.
// - Property gets are named after the property (Name()), puts are SetName(value).
// - A host failure is raised as ComError with the number the host gives
//   (host_errors.h); a member that this kind of object lacks raises
//   ComError::MissingMember, as automation does for a call by name.
// - "None" (Nothing) is an empty ComPtr.
// - Positions and sizes are points (1/72 inch), as floats; rotations are degrees.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"

#include <string>

namespace zm::host {

class IHostObject : public IDispatch {
public:
    // {6E0C1A50-3D2B-4C61-9B7E-5A1F0D4C2E01}
    static constexpr IID iid = MakeGuid(0x6E0C1A50, 0x3D2B, 0x4C61,
                                        {0x9B, 0x7E, 0x5A, 0x1F, 0x0D, 0x4C, 0x2E, 0x01});
    using base_type = IDispatch;

    // The automation type name (what TypeName() shows): "Range", "Picture", "Rectangle"...
    virtual std::u16string TypeName() = 0;

protected:
    ~IHostObject() = default;
};

} // namespace zm::host
