// What a view of a form is told: a control's property changed (the view updates its widget
// without raising events of its own), or a property of the form itself.
#pragma once

#include "platform/ui/forms/control.h"

namespace zm::forms {

class Form;

class FormObserver {
public:
    virtual ~FormObserver() = default;
    virtual void ControlChanged(const Control& control, Property what) = 0;
    virtual void FormChanged(const Form& form, Property what) = 0;
};

} // namespace zm::forms
