// The COM face of CZm_DocProps_Custom: the creatable class "Ardelix.CZm_DocProps_Custom", reached
// by name, with an object of its own. Reads, writes, replaces and deletes a document's custom
// properties.
#pragma once

#include "addin/CZm_DocProps_Custom.h"
#include "addin/dispatched_object.h"

inline constexpr CLSID CLSID_CZm_DocProps_Custom =
    MakeGuid(0xB6343FD9, 0x9513, 0x4B68, {0xA1, 0x24, 0x51, 0x07, 0x48, 0x96, 0xC6, 0x1E});
inline constexpr char16_t kCZm_DocProps_CustomProgId[] = u"Ardelix.CZm_DocProps_Custom";
inline constexpr IID IID__CZm_DocProps_Custom =
    MakeGuid(0xE02B7380, 0x597B, 0x4E09, {0xA0, 0x8F, 0xFA, 0x7C, 0xBB, 0xF3, 0x0C, 0x70});

class _CZm_DocProps_CustomFace : public IDispatch {
public:
    static constexpr IID iid = IID__CZm_DocProps_Custom;
    using base_type = IDispatch;

protected:
    ~_CZm_DocProps_CustomFace() = default;
};

class CZm_DocProps_CustomFace final : public DispatchedObject<CZm_DocProps_CustomFace, _CZm_DocProps_CustomFace> {
public:
    CZm_DocProps_CustomFace(ComModule* module, IUnknown*) : DispatchedObject(module) {}
    static const DispatchTable<CZm_DocProps_CustomFace>& DispatchMembers();

    CZm_DocProps_Custom& Props() { return m_props; }

private:
    ~CZm_DocProps_CustomFace() override = default;

    CZm_DocProps_Custom m_props;
};
