// The automation runtime's keyed Collection: items in insertion order, each optionally under a
// string key. Keys are unique and found without regard to letter case (the system's one
// case-folding rule, zm::text::EqualsIgnoreCase); positions are 1-based. Failures raise ComError with the runtime's
// numbers: a key in use 457, a missing key 5, a position out of range 9.
#pragma once

#include "platform/com/variant.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class Collection {
public:
    struct Entry {
        Variant item;
        std::u16string key;   // empty: added without a key
        bool hasKey = false;
    };
    using const_iterator = std::vector<Entry>::const_iterator;

    // At the end, without a key.
    void Add(const Variant& item);
    // At the end, under key.
    void Add(const Variant& item, const std::u16string& key);
    // In front of the entry under beforeKey (missing: error 5).
    void Add(const Variant& item, const std::u16string& key, const std::u16string& beforeKey);
    // In front of the entry at 1-based position before (1..Count, else error 9).
    void AddBefore(const Variant& item, const std::u16string& key, long before);

    // By 1-based position or by key.
    const Variant& Item(long index) const;
    const Variant& Item(const std::u16string& key) const;
    void Remove(long index);
    void Remove(const std::u16string& key);
    long Count() const { return static_cast<long>(m_entries.size()); }

    // The key-matching rule on its own, for callers that must not raise (a missing key is
    // normal for them): 1-based position of the key, 0 when it is not used.
    long IndexOfKey(const std::u16string& key) const;
    // The item under the key, null when the key is not used; found in constant time, as the
    // in-use test of every keyed Add is, so filling a long list stays fast.
    const Variant* Find(const std::u16string& key) const;

    // Walk in order (For Each).
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

private:
    void Index(const Entry& entry);
    void Unindex(const Entry& entry);

    std::vector<Entry> m_entries;
    std::unordered_map<std::u16string, Variant> m_byFoldedKey;
};
