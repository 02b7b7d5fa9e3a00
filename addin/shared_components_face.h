// The shared form as the add-in object's SharedComponents getter hands it
// out: a plain object whose StampEngine, ImpreskCtl1 and CommonDialog1
// callers reach by name. Forms are no classes of the type library; the face's type
// information is its own. It keeps the add-in object (the form's owner) alive.
#pragma once

#include "addin/dispatched_object.h"

class CZmStamp;

#include "stampbook/frmSharedComponents.h"

// {63C5FB45-A8D0-47CA-BCA2-DDBDB1BF7C8F}
inline constexpr IID IID__frmSharedComponents =
    MakeGuid(0x63C5FB45, 0xA8D0, 0x47CA, {0xBC, 0xA2, 0xDD, 0xBD, 0xB1, 0xBF, 0x7C, 0x8F});

class _frmSharedComponents : public IDispatch {
public:
    static constexpr IID iid = IID__frmSharedComponents;
    using base_type = IDispatch;

protected:
    ~_frmSharedComponents() = default;
};

class SharedComponentsFace final : public DispatchedObject<SharedComponentsFace, _frmSharedComponents> {
public:
    SharedComponentsFace(ComModule* module, ComPtr<CZmStamp> owner, frmSharedComponents& form);
    static const DispatchTable<SharedComponentsFace>& DispatchMembers();
    static ComPtr<ITypeInfo> DispatchTypeInfo();

    frmSharedComponents& Form() { return m_form; }
    CZmStamp& Owner() { return *m_owner; }

private:
    ~SharedComponentsFace() override;

    ComPtr<CZmStamp> m_owner;
    frmSharedComponents& m_form;
};
