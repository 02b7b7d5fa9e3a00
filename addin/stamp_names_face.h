// The COM faces of the stamp book's list (CZmStampNames) and of its entries
// (CZmStampName), as the book's StampNames getter hands them out: reached by
// name, not creatable. The list's face keeps the list's owner alive; an
// entry's face holds the entry.
#pragma once

#include "addin/dispatched_object.h"

#include "stampbook/CZmStampName.h"
#include "stampbook/CZmStampNames.h"

// {1E66E582-BD66-4CC2-A295-99FA5B3B8DD8}
inline constexpr IID IID__CZmStampNames =
    MakeGuid(0x1E66E582, 0xBD66, 0x4CC2, {0xA2, 0x95, 0x99, 0xFA, 0x5B, 0x3B, 0x8D, 0xD8});
// {3D9E5E8D-2D33-475C-B9A4-1F8065241E88}
inline constexpr IID IID__CZmStampNameFace =
    MakeGuid(0x3D9E5E8D, 0x2D33, 0x475C, {0xB9, 0xA4, 0x1F, 0x80, 0x65, 0x24, 0x1E, 0x88});

class _CZmStampNamesFace : public IDispatch {
public:
    static constexpr IID iid = IID__CZmStampNames;
    using base_type = IDispatch;

protected:
    ~_CZmStampNamesFace() = default;
};

class _CZmStampNameFace : public IDispatch {
public:
    static constexpr IID iid = IID__CZmStampNameFace;
    using base_type = IDispatch;

protected:
    ~_CZmStampNameFace() = default;
};

class StampNamesFace final : public DispatchedObject<StampNamesFace, _CZmStampNamesFace> {
public:
    StampNamesFace(ComModule* module, ComPtr<IUnknown> owner, CZmStampNames& names)
        : DispatchedObject(module), m_owner(std::move(owner)), m_names(names)
    {
    }
    static const DispatchTable<StampNamesFace>& DispatchMembers();

    CZmStampNames& Names() { return m_names; }
    // An entry's face; none for none.
    Variant EntryFace(const ComPtr<_CZmStampName>& entry);
    // The list's own collection, its entries travelling as their faces.
    ComPtr<IDispatch> CollectionFace();

private:
    ~StampNamesFace() override = default;

    ComPtr<IUnknown> m_owner;
    CZmStampNames& m_names;
};

class StampNameFace final : public DispatchedObject<StampNameFace, _CZmStampNameFace> {
public:
    StampNameFace(ComModule* module, ComPtr<_CZmStampName> entry)
        : DispatchedObject(module), m_entry(std::move(entry))
    {
    }
    static const DispatchTable<StampNameFace>& DispatchMembers();

    _CZmStampName& Entry() { return *m_entry; }

private:
    ~StampNameFace() override = default;

    ComPtr<_CZmStampName> m_entry;
};
