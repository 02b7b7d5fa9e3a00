/*
 * Keeps a 1-based Collection behind 0-based list positions and keyed calls, and finds a new item's
 * place by halving, which holds only while each insertion uses the same order.
 */
#include "stampbook/sorted_collection.h"

const Variant& SortedCollection::ItemAt(long nIndex) const
{
    return m_items.Item(nIndex + 1);
}

void SortedCollection::RemoveAt(long nIndex)
{
    m_items.Remove(nIndex + 1);
}

const Variant* SortedCollection::Find(const std::u16string& key) const
{
    return m_items.Find(key);
}

bool SortedCollection::Remove(const std::u16string& key)
{
    const long position = m_items.IndexOfKey(key);
    if (position == 0)
        return false;
    m_items.Remove(position);
    return true;
}

void SortedCollection::Insert(const Variant& item, const std::u16string& key, const SortsAfter& sortsAfter)
{
    // The first 1-based position whose item sorts after the new one.
    long low = 1, high = m_items.Count() + 1;
    // Values 10, 20, 20, 30 and a new 20 end at position 4, so an item goes behind its equals.
    while (low < high) {
        const long middle = low + (high - low) / 2;
        if (sortsAfter(m_items.Item(middle)))
            high = middle;
        else
            low = middle + 1;
    }
    if (low > m_items.Count())
        m_items.Add(item, key);
    else
        m_items.AddBefore(item, key, low);
}
