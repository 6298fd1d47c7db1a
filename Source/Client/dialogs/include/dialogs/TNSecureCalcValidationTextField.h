#pragma once

#include "dialogs/TNCalcValidationTextField.h"

#include "Plinth/unistring.h"

// The password formula of a data source: kept out of sight behind a mask
// text except while it is edited, and then drawn as bullets.
class TNSecureCalcValidationTextField : public TNCalcValidationTextField {
    NS_DECLARE_CLASS(TNSecureCalcValidationTextField)
public:
    TNSecureCalcValidationTextField();
    ~TNSecureCalcValidationTextField() override;

    const Vireo::unistring& actualPassword() const { return m_actualPassword; }
    void setActualPassword(const Vireo::unistring& formula);
    const Vireo::unistring& displayString() const { return m_displayString; }
    bool isDisplayStringActive() const { return m_displayStringActive; }
    bool editingStarting() const { return m_editingStarting; }

    std::string getStringToBeValidated() const override;
    bool validateCalcTextWithErrorHandling(bool displayErrors) override;
    void controlDidBecomeFirstResponder() override;
    // Editing ended: the field sends its action after the mask is settled.
    void textDidEndEditing() override;

    bool respondsToSelector(SEL selector) const override;
    void drawRect(CGContext& context, CGRect dirtyRect) override;

private:
    void showMask();

    Vireo::unistring m_actualPassword;
    Vireo::unistring m_displayString;
    bool m_displayStringActive = true;
    bool m_editingStarting = false;
    bool m_validationFailed = false;
    bool m_disallowResign = false;
};
