// The COM face of CZm_DocProps_Builtin: the creatable class "Ardelix.CZm_DocProps_Builtin",
// reached by name, with an object of its own. Reads and writes a document's built-in properties.
#pragma once

#include "addin/CZm_DocProps_Builtin.h"
#include "addin/dispatched_object.h"

inline constexpr CLSID CLSID_CZm_DocProps_Builtin =
    MakeGuid(0xAC397BE5, 0x970A, 0x414E, {0x9F, 0x82, 0xF3, 0xE6, 0xA0, 0x98, 0xB6, 0x39});
inline constexpr char16_t kCZm_DocProps_BuiltinProgId[] = u"Ardelix.CZm_DocProps_Builtin";
inline constexpr IID IID__CZm_DocProps_Builtin =
    MakeGuid(0xF98D4340, 0x911A, 0x45D1, {0x9E, 0x16, 0x8A, 0xEB, 0xB2, 0x76, 0x65, 0xFD});

class _CZm_DocProps_BuiltinFace : public IDispatch {
public:
    static constexpr IID iid = IID__CZm_DocProps_Builtin;
    using base_type = IDispatch;

protected:
    ~_CZm_DocProps_BuiltinFace() = default;
};

class CZm_DocProps_BuiltinFace final : public DispatchedObject<CZm_DocProps_BuiltinFace, _CZm_DocProps_BuiltinFace> {
public:
    CZm_DocProps_BuiltinFace(ComModule* module, IUnknown*) : DispatchedObject(module) {}
    static const DispatchTable<CZm_DocProps_BuiltinFace>& DispatchMembers();

    CZm_DocProps_Builtin& Props() { return m_props; }

private:
    ~CZm_DocProps_BuiltinFace() override = default;

    CZm_DocProps_Builtin m_props;
};
