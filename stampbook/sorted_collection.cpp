#include "stampbook/sorted_collection.h"

const Variant& SortedCollection::ItemAt(std::int16_t nIndex) const
{
    return m_items.Item(static_cast<long>(nIndex) + 1);
}

void SortedCollection::RemoveAt(std::int16_t nIndex)
{
    m_items.Remove(static_cast<long>(nIndex) + 1);
}

const Variant* SortedCollection::Find(const std::u16string& key) const
{
    const long position = m_items.IndexOfKey(key);
    return position == 0 ? nullptr : &m_items.Item(position);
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
    long position = 1;
    for (const Collection::Entry& entry : m_items) {
        if (sortsAfter(entry.item)) {
            m_items.AddBefore(item, key, position);
            return;
        }
        ++position;
    }
    m_items.Add(item, key);
}
