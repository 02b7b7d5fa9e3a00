// The enumerators' common body: a snapshot of items handed out in order. The items
// are held, so the enumerator stays valid when the source list changes meanwhile.
// Next hands out up to celt items (S_FALSE when fewer were left) and never writes
// past celt; Skip moves on (S_FALSE past the end); Reset starts again; Clone copies
// the position.
#pragma once

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <typename Interface, typename Item, typename Held, Item (*HandOut)(const Held&)>
class SnapshotEnumerator : public ComObject<Interface> {
public:
    // owner: kept alive as long as this enumerator (or a clone of it) lives, for
    // items that only make sense while their list does.
    explicit SnapshotEnumerator(std::vector<Held> items, std::size_t position = 0,
                                ComPtr<IUnknown> owner = nullptr, ComModule* module = nullptr)
        : ComObject<Interface>(module), m_items(std::move(items)), m_position(position), m_owner(std::move(owner))
    {
    }

    HRESULT Next(ULONG celt, Item* items, ULONG* fetched) override
    {
        if (fetched) *fetched = 0;
        if (!items || (celt > 1 && !fetched)) return E_POINTER;
        ULONG n = 0;
        for (; n < celt && m_position < m_items.size(); ++n, ++m_position) items[n] = HandOut(m_items[m_position]);
        if (fetched) *fetched = n;
        return n == celt ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG celt) override
    {
        const std::size_t left = m_items.size() - m_position;
        m_position += std::min<std::size_t>(celt, left);
        return celt <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override
    {
        m_position = 0;
        return S_OK;
    }
    HRESULT Clone(Interface** ppEnum) override
    {
        if (!ppEnum) return E_POINTER;
        *ppEnum = new SnapshotEnumerator(m_items, m_position, m_owner, this->ModuleOf());
        return S_OK;
    }

private:
    std::vector<Held> m_items;
    std::size_t m_position;
    ComPtr<IUnknown> m_owner;
};
