// What a combo box and a list box share: the list of items, Sorted, and ListIndex (-1 for
// none). ListIndex outside -1 to ListCount - 1 raises invalid property value (380); set
// from code it fires Click inside the assignment when it changes.
#pragma once

#include "platform/ui/forms/control.h"

#include <vector>

namespace zm::forms {

class ListControl : public Control {
public:
    std::u16string List(int index) const;   // "" outside the list, as the list box answers
    int ListCount() const;
    const std::vector<std::u16string>& Items() const { Touch(); return m_items; }
    // At the end, or before index; a sorted list puts it in order. Invalid property value
    // (380) for an index outside 0 to ListCount.
    void AddItem(std::u16string item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    bool Sorted() const { Touch(); return m_sorted; }
    void Sorted(bool value) { Touch(); m_sorted = value; }

    int ListIndex() const { Touch(); return m_listIndex; }
    void ListIndex(int index);

    // The user picked item index from the list: Click.
    void UserChoose(int index);
    void UserChoose(const std::u16string& item);
    void Reset() override;

protected:
    ListControl(Form& form, ControlKind kind, std::u16string name) : Control(form, kind, std::move(name)) {}
    // The selection moved: a combo box shows the item as its text.
    virtual void Selected() {}
    void SetListIndexQuietly(int index) { m_listIndex = index; }
    int IndexOf(const std::u16string& item) const;

private:
    std::vector<std::u16string> m_items;
    bool m_sorted = false;
    int m_listIndex = -1;
};

} // namespace zm::forms
