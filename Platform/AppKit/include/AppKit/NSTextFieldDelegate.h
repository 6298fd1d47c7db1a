#pragma once

class NSTextField;

// What a text field tells its delegate while its field editor works.
class NSTextFieldDelegate {
public:
    virtual void controlTextDidBeginEditing(NSTextField&) {}
    virtual void controlTextDidChange(NSTextField&) {}
    // False keeps the field editing.
    virtual bool controlTextShouldEndEditing(NSTextField&) { return true; }

protected:
    ~NSTextFieldDelegate() = default;
};
