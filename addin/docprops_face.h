// The COM face of CZm_DocProps: the creatable class "Ardelix.CZm_DocProps", reached by name, with
// an object of its own. Reads and writes one document property collection.
#pragma once

#include "addin/CZm_DocProps.h"
#include "addin/dispatched_object.h"

inline constexpr CLSID CLSID_CZm_DocProps =
    MakeGuid(0x225996EA, 0x8B6D, 0x407E, {0x8F, 0xE6, 0xAE, 0xE5, 0xEE, 0x7A, 0x73, 0x6F});
inline constexpr char16_t kCZm_DocPropsProgId[] = u"Ardelix.CZm_DocProps";
inline constexpr IID IID__CZm_DocProps =
    MakeGuid(0xDC7D1F04, 0xF1F7, 0x4AE6, {0xBD, 0x59, 0x3B, 0x24, 0x59, 0xDC, 0x21, 0x2A});

class _CZm_DocPropsFace : public IDispatch {
public:
    static constexpr IID iid = IID__CZm_DocProps;
    using base_type = IDispatch;

protected:
    ~_CZm_DocPropsFace() = default;
};

class CZm_DocPropsFace final : public DispatchedObject<CZm_DocPropsFace, _CZm_DocPropsFace> {
public:
    CZm_DocPropsFace(ComModule* module, IUnknown*) : DispatchedObject(module) {}
    static const DispatchTable<CZm_DocPropsFace>& DispatchMembers();

    CZm_DocProps& Props() { return m_props; }

private:
    ~CZm_DocPropsFace() override = default;

    CZm_DocProps m_props;
};
