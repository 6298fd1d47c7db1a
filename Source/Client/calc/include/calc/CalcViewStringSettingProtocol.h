#pragma once

class CalcModel;
class NSTextView;

// Shows the model's formula and selection in a text view and focuses it.
class CalcViewStringSettingProtocol {
public:
    virtual void SetStringAndSelectedRangeWithModel(NSTextView* textView, CalcModel* model) = 0;

protected:
    ~CalcViewStringSettingProtocol() = default;
};
