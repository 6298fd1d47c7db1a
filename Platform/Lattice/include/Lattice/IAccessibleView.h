#pragma once

#include <string>
#include <vector>

// What a view tells assistive applications of itself beyond its type
// (IView::Automation_GetViewType): the accessibility element asks a view
// that implements it for its title, value and states.
class IAccessibleView {
public:
    virtual std::string Automation_GetMeaningfulTitleForUserAsUTF8String() const = 0;
    virtual std::string Automation_GetAutomationDescriptionAsUTF8String() const = 0;
    // What automation finds the view by ("Field: " and the field's name...).
    virtual std::string Automation_GetAutomationIdentificationAsUTF8String() const { return {}; }
    // The value as shown to the user, in UTF-8. A password's value is
    // never read out: the element gives its mask.
    virtual std::string Automation_GetValueAsUTF8String() const { return {}; }
    virtual bool Automation_IsPassword() const { return false; }
    virtual bool Automation_IsReadOnly() const { return true; }
    virtual bool Automation_HasFocus() const { return false; }
    virtual bool Automation_IsSelected() const { return false; }
    // Whether a value set now would be taken, and setting it as the user's
    // typing would, with the same checks: false when it was refused and
    // nothing changed.
    virtual bool Automation_CanSetValue() const { return false; }
    virtual bool Automation_SetValueFromUTF8String(const std::string& value)
    {
        (void)value;
        return false;
    }
    // What assistive applications may do with the view now ("AXPress",
    // "AXConfirm"), each as the user's own press or key does, with its
    // checks; false when it was not done.
    virtual std::vector<std::string> Automation_GetActionNames() const { return {}; }
    virtual bool Automation_PerformAction(const std::string& action)
    {
        (void)action;
        return false;
    }

protected:
    ~IAccessibleView() = default;
};
