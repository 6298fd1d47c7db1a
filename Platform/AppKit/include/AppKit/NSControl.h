#pragma once

#include "AppKit/NSKeyValueBinding.h"
#include "AppKit/NSView.h"

#include <string>

// A view that sends an action to a target when the user works it. The
// target is not retained (the nib's owner or a controller owns both).
class NSControl : public NSView {
    NS_DECLARE_CLASS(NSControl)
public:
    NSControl();
    explicit NSControl(CGRect frame);

    NSObject* target() const { return m_target; }
    void setTarget(NSObject* target) { m_target = target; }
    SEL action() const { return m_action; }
    void setAction(SEL action) { m_action = action; }

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; setNeedsDisplay(true); }

    // Texts are UTF-8.
    virtual std::string stringValue() const { return m_stringValue; }
    virtual void setStringValue(std::string value) { m_stringValue = std::move(value); setNeedsDisplay(true); }
    int intValue() const;
    // The value as an object: a string here, a number for sliders and buttons.
    virtual NSRef<NSObject> objectValue() const;
    // Strings are shown as they are, numbers in decimal; null clears.
    virtual void setObjectValue(NSObject* value);

    // Sends the action to the target, or along the responder chain when
    // there is none; false when nobody answered it.
    bool sendAction(SEL action, NSObject* target);
    // Works the control as a click would (enabled controls only).
    virtual void performClick(NSObject* sender);

    void mouseDown(NSEvent& event) override;
    bool acceptsFirstResponder() const override { return m_enabled; }

    void bind(const std::string& binding, NSObject* observedObject, std::string keyPath)
    {
        m_bindings.bind(binding, observedObject, std::move(keyPath));
    }
    void unbind(const std::string& binding) { m_bindings.unbind(binding); }
    std::optional<NSBindingInfo> infoForBinding(const std::string& binding) const { return m_bindings.infoForBinding(binding); }
    // Binds "value", "enabled", "hidden" (and what a kind of control adds) to
    // a key of an observable object; the value binding stores the control's
    // value through the key before the control sends its action.
    void bind(const std::string& binding, NSKeyValueObservable& object, std::string key, NSBindingOptions options = {})
    {
        m_observed.bind(binding, object, std::move(key), options);
    }
    void unbindObserved(const std::string& binding) { m_observed.unbind(binding); }
    const NSObservedBindings& observedBindings() const { return m_observed; }

protected:
    // Shows a bound key's value; false for a binding this control lacks.
    virtual bool setValueForBinding(const std::string& binding, NSObject* value);

private:
    NSObject* m_target = nullptr;
    SEL m_action;
    bool m_enabled = true;
    std::string m_stringValue;
    NSBindings m_bindings;
    NSObservedBindings m_observed;
};
