/*
 * Keeps a list's items and its selected index in step, so the index still means the same item
 * after others are inserted or removed before it. A change from code checks its index, stores the
 * new state and then calls Notify; a changed selection also passes through Selected and ends in
 * Click. A choice by the user ends the same way, after the reachability check and the move of the
 * focus.
 */
#include "platform/ui/forms/list_control.h"

#include "platform/text/utf.h"
#include "platform/ui/forms/form.h"

#include <algorithm>
#include <stdexcept>

namespace zm::forms {

std::u16string ListControl::List(int index) const
{
    Touch();
    return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[std::size_t(index)] : std::u16string();
}

int ListControl::ListCount() const
{
    Touch();
    return static_cast<int>(m_items.size());
}

void ListControl::AddItem(std::u16string item, int index)
{
    Touch();
    int count = static_cast<int>(m_items.size());
    if (index < -1 || index > count)
        RaiseInvalidPropertyValue(Name());
    std::size_t at;
    // A sorted list places the item after its equals: "b" into a, b, c goes to 2. An index given
    // is used as it is, sorted or not.
    if (m_sorted && index == -1)
        at = std::size_t(std::upper_bound(m_items.begin(), m_items.end(), item) - m_items.begin());
    else
        at = index == -1 ? m_items.size() : std::size_t(index);
    m_items.insert(m_items.begin() + std::ptrdiff_t(at), std::move(item));
    // The selected item shifts when the new one lands at or before it: 2 becomes 3 for an insert
    // at 1. The comparison is signed, so -1 stays -1.
    if (m_listIndex >= static_cast<int>(at))
        ++m_listIndex;
    Notify(Property::List);
}

void ListControl::RemoveItem(int index)
{
    Touch();
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        RaiseInvalidPropertyValue(Name());
    m_items.erase(m_items.begin() + index);
    // Removing the selected item leaves none selected, without Click; removing an earlier one
    // lowers the index, 3 to 2.
    if (m_listIndex == index)
        m_listIndex = -1;
    else if (m_listIndex > index)
        --m_listIndex;
    Notify(Property::List);
}

void ListControl::Clear()
{
    Touch();
    m_items.clear();
    m_listIndex = -1;
    Notify(Property::List);
}

void ListControl::ListIndex(int index)
{
    Touch();
    if (index < -1 || index >= static_cast<int>(m_items.size()))
        RaiseInvalidPropertyValue(Name());
    if (index == m_listIndex)
        return;
    m_listIndex = index;
    // The index is stored first, so an override of Selected and the Click handler both read the
    // new item.
    Selected();
    Notify(Property::ListIndex);
    Fire(Click);
}

void ListControl::UserChoose(int index)
{
    RequireReachable("choose in");
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        throw std::logic_error("The user cannot choose item " + std::to_string(index) + " of \"" +
                               zm::text::ToUtf8(Name()) + "\": the list holds " + std::to_string(m_items.size()) + ".");
    Parent().UserFocus(*this);
    // Unlike the assignment from code, picking the item already selected fires Click again.
    m_listIndex = index;
    Selected();
    Notify(Property::ListIndex);
    Fire(Click);
}

void ListControl::UserChoose(const std::u16string& item)
{
    int index = IndexOf(item);
    if (index < 0)
        throw std::logic_error("The user cannot choose \"" + zm::text::ToUtf8(item) + "\" in \"" +
                               zm::text::ToUtf8(Name()) + "\": the list has no such item.");
    UserChoose(index);
}

int ListControl::IndexOf(const std::u16string& item) const
{
    // Exact, case-sensitive match; of duplicates the first is found.
    auto at = std::find(m_items.begin(), m_items.end(), item);
    return at == m_items.end() ? -1 : static_cast<int>(at - m_items.begin());
}

void ListControl::Reset()
{
    Control::Reset();
    m_items.clear();
    m_sorted = false;
    m_listIndex = -1;
}

} // namespace zm::forms
