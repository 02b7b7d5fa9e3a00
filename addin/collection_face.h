// The COM face of a list's Collection, as the lists' FetchCollection getters
// hand it out: the list's own collection (not a copy), walked by position, by
// key or with For Each. It offers no Add or Remove: only the list keeps its
// order and its keys right. The face keeps the list's owner alive. Not creatable.
#pragma once

#include "addin/dispatched_object.h"

#include "platform/ole/collection.h"

#include <functional>

// {6C1F0E43-9B7A-4C35-8E21-3F4D5A7B9C02}
inline constexpr IID IID_ZmCollectionFace =
    MakeGuid(0x6C1F0E43, 0x9B7A, 0x4C35, {0x8E, 0x21, 0x3F, 0x4D, 0x5A, 0x7B, 0x9C, 0x02});

class _ZmCollectionFace : public IDispatch {
public:
    static constexpr IID iid = IID_ZmCollectionFace;
    using base_type = IDispatch;

protected:
    ~_ZmCollectionFace() = default;
};

class CollectionFace final : public DispatchedObject<CollectionFace, _ZmCollectionFace> {
public:
    // How a listed item travels to a caller by name (an entry object as its face).
    using ItemView = std::function<Variant(const Variant& item)>;

    CollectionFace(ComModule* module, ComPtr<IUnknown> owner, const Collection& items, ItemView view = {})
        : DispatchedObject(module), m_owner(std::move(owner)), m_items(items), m_view(std::move(view))
    {
    }
    static const DispatchTable<CollectionFace>& DispatchMembers();
    // The collection belongs to the runtime, not to the add-in's library.
    static ComPtr<ITypeInfo> DispatchTypeInfo();

    long Count() const { return m_items.Count(); }
    // A text is a key, anything else a 1-based position; a missing one raises
    // the collection's error with what was asked for.
    Variant Item(const Variant& indexOrKey) const;
    // An enumerator over the items as they are now, each as Item hands it out;
    // it keeps the list alive, for For Each.
    ComPtr<IUnknown> NewEnum();

private:
    ~CollectionFace() override = default;

    ComPtr<IUnknown> m_owner;
    const Collection& m_items;
    ItemView m_view;
};
