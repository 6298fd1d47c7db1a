#pragma once

#include "dialogs/TNCalcValidationTextField.h"

#include "Plinth/unistring.h"

// The formula of a password: shown only while the field is edited, and
// then as bullets; otherwise the field shows a fixed mask text.
class TNPasswordCalcTextField : public TNCalcValidationTextField {
    NS_DECLARE_CLASS(TNPasswordCalcTextField)
public:
    TNPasswordCalcTextField();
    ~TNPasswordCalcTextField() override;

    const Vireo::unistring& actualPassword() const { return m_actualPassword; }
    bool editingEnded() const { return m_editingEnded; }
    const Vireo::unistring& maskText() const { return m_mask; }
    // Takes the formula and shows the mask unless it is empty.
    void setFormula(const std::string& formula);

    std::string getStringToBeValidated() const override { return m_actualPassword.ToUTF8(); }
    void updateValidatedString(const std::string& text) override;
    bool performValidation() override;
    void controlDidBecomeFirstResponder() override;
    bool textShouldChangeInRange(NSRange range, const std::u16string& replacement) override;
    void textDidEndEditing() override;

    // What is typed here never leaves the field.
    bool respondsToSelector(SEL selector) const override;
    void drawRect(CGContext& context, CGRect dirtyRect) override;

private:
    void setActualPassword(Vireo::unistring password);

    Vireo::unistring m_actualPassword;
    Vireo::unistring m_mask;
    bool m_editingEnded = true;
};
