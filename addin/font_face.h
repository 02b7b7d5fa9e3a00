// The COM face of a stamp font wrapper (CZm_Font), as the stamp engine's Cool
// and Object getters hand it out: reached by name only. The face keeps the
// wrapper's owner alive.
#pragma once

#include "addin/dispatched_object.h"

#include "stampbook/CZm_Font.h"

// {2856E991-D113-44C4-B24C-53ED7499ADCD}
inline constexpr IID IID__CZm_Font =
    MakeGuid(0x2856E991, 0xD113, 0x44C4, {0xB2, 0x4C, 0x53, 0xED, 0x74, 0x99, 0xAD, 0xCD});

class _CZm_Font : public IDispatch {
public:
    static constexpr IID iid = IID__CZm_Font;
    using base_type = IDispatch;

protected:
    ~_CZm_Font() = default;
};

class FontFace final : public DispatchedObject<FontFace, _CZm_Font> {
public:
    FontFace(ComModule* module, ComPtr<IUnknown> owner, CZm_Font& font)
        : DispatchedObject(module), m_owner(std::move(owner)), m_font(font)
    {
    }
    static const DispatchTable<FontFace>& DispatchMembers();
    CZm_Font& Font() { return m_font; }

private:
    ~FontFace() override = default;

    ComPtr<IUnknown> m_owner;
    CZm_Font& m_font;
};
