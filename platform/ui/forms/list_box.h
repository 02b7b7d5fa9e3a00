// A list box: the items in a list; Text is the selected item's.
#pragma once

#include "platform/ui/forms/list_control.h"

namespace zm::forms {

class ListBox : public ListControl {
public:
    ListBox(Form& form, std::u16string name) : ListControl(form, ControlKind::ListBox, std::move(name)) {}

    std::u16string Text() const { return List(ListIndex()); }
};

} // namespace zm::forms
