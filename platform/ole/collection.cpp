/*
 * A list of items in order, some with a key that is matched without regard to case. m_entries
 * holds the order, and m_byFoldedKey maps each folded key to its item for quick lookup, so
 * whatever adds or removes a keyed entry must update both. Positions count from 1, and misuse is
 * raised as a ComError.
 */
#include "platform/ole/collection.h"

#include "platform/com/com_error.h"
#include "platform/ole/ole_errors.h"
#include "platform/text/case_fold.h"

namespace {

constexpr char16_t kInvalidCall[] = u"Invalid procedure call or argument";
constexpr char16_t kOutOfRange[] = u"Subscript out of range";
constexpr char16_t kKeyInUse[] = u"This key is already associated with an element of this collection";

[[noreturn]] void Raise(HRESULT number, const char16_t* description)
{
    throw ComError(number, description, u"Collection");
}

} // namespace

void Collection::Index(const Entry& entry)
{
    // Entries added without a key stay out of the map and can be reached by position alone.
    if (entry.hasKey)
        m_byFoldedKey.emplace(zm::text::FoldCase(entry.key), entry.item);
}

void Collection::Unindex(const Entry& entry)
{
    if (entry.hasKey)
        m_byFoldedKey.erase(zm::text::FoldCase(entry.key));
}

const Variant* Collection::Find(const std::u16string& key) const
{
    const auto it = m_byFoldedKey.find(zm::text::FoldCase(key));
    // Points at the map's copy of the item, not the one in m_entries.
    return it == m_byFoldedKey.end() ? nullptr : &it->second;
}

long Collection::IndexOfKey(const std::u16string& key) const
{
    // The map rules out an absent key without a scan. It stores no positions, so a key that is
    // present has to be searched for in order. 0 means not found, as positions start at 1.
    if (!Find(key))
        return 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].hasKey && zm::text::EqualsIgnoreCase(m_entries[i].key, key))
            return static_cast<long>(i) + 1;
    return 0;
}

void Collection::Add(const Variant& item)
{
    m_entries.push_back(Entry{item, {}, false});
}

void Collection::Add(const Variant& item, const std::u16string& key)
{
    // Checked before anything is inserted, so a duplicate key leaves the collection as it was.
    if (Find(key))
        Raise(CTL_E_KEYALREADYUSED, kKeyInUse);
    m_entries.push_back(Entry{item, key, true});
    Index(m_entries.back());
}

void Collection::Add(const Variant& item, const std::u16string& key, const std::u16string& beforeKey)
{
    long before = IndexOfKey(beforeKey);
    if (before == 0)
        Raise(CTL_E_ILLEGALFUNCTIONCALL, kInvalidCall);
    AddBefore(item, key, before);
}

void Collection::AddBefore(const Variant& item, const std::u16string& key, long before)
{
    // Count() + 1 is refused too: this inserts before an existing entry, and appending goes
    // through Add. A before of 1 puts the item at the front.
    if (before < 1 || before > Count())
        Raise(CTL_E_SUBSCRIPTOUTOFRANGE, kOutOfRange);
    if (Find(key))
        Raise(CTL_E_KEYALREADYUSED, kKeyInUse);
    // insert returns the new entry's place, from which it is indexed.
    Index(*m_entries.insert(m_entries.begin() + (before - 1), Entry{item, key, true}));
}

const Variant& Collection::Item(long index) const
{
    if (index < 1 || index > Count())
        Raise(CTL_E_SUBSCRIPTOUTOFRANGE, kOutOfRange);
    return m_entries[static_cast<std::size_t>(index - 1)].item;
}

const Variant& Collection::Item(const std::u16string& key) const
{
    const Variant* item = Find(key);
    if (!item)
        Raise(CTL_E_ILLEGALFUNCTIONCALL, kInvalidCall);
    return *item;
}

void Collection::Remove(long index)
{
    if (index < 1 || index > Count())
        Raise(CTL_E_SUBSCRIPTOUTOFRANGE, kOutOfRange);
    // Must come before the erase, because the key to drop from the map is read from the entry
    // itself.
    Unindex(m_entries[static_cast<std::size_t>(index - 1)]);
    m_entries.erase(m_entries.begin() + (index - 1));
}

void Collection::Remove(const std::u16string& key)
{
    // The position is needed, not just the item, because the entry has to leave the ordered list
    // as well as the map.
    long index = IndexOfKey(key);
    if (index == 0)
        Raise(CTL_E_ILLEGALFUNCTIONCALL, kInvalidCall);
    Unindex(m_entries[static_cast<std::size_t>(index - 1)]);
    m_entries.erase(m_entries.begin() + (index - 1));
}
