// The keyed Collection behind the stamp model's lists (stamp names, installed
// fonts, picture files): keys unique whatever their letter case, items kept
// in an order the list defines, positions 0-based as the lists show them.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"
#include "platform/ole/collection.h"

#include <cstdint>
#include <functional>
#include <string>

class SortedCollection {
public:
    // Tells whether a listed item sorts after the one being inserted.
    using SortsAfter = std::function<bool(const Variant& listed)>;

    const Collection& Items() const { return m_items; }
    // Counted in the collection's own size type: a long list never wraps.
    long Count() const { return m_items.Count(); }
    // A position outside the list raises the collection's error.
    const Variant& ItemAt(long nIndex) const;
    void RemoveAt(long nIndex);
    // The item under the key; null when the key is not used.
    const Variant* Find(const std::u16string& key) const;
    // False when the key is not used.
    bool Remove(const std::u16string& key);
    // Inserts in front of the first listed item that sorts after it, or at
    // the end; the caller has made sure the key is free. The list is in the
    // order sortsAfter defines, so the place is found by halving.
    void Insert(const Variant& item, const std::u16string& key, const SortsAfter& sortsAfter);

    // An item as the interface the list keeps; none for anything else.
    template <typename Interface>
    static ComPtr<Interface> As(const Variant& item)
    {
        if (item.vt() == VT_UNKNOWN && item.punkVal())
            return item.punkVal().As<Interface>();
        return nullptr;
    }

private:
    Collection m_items;
};
