#include "dialogs/TNCalcValidationTextField.h"

NS_DEFINE_CLASS_FACTORY(TNCalcValidationTextField, NSTextField, nullptr)

void TNCalcValidationTextField::notifyDelegateOfValidation(bool valid)
{
    if (m_delegate)
        m_delegate->textFieldTextWasValidated(*this, valid);
}

bool TNCalcValidationTextField::shouldValidateChangingFirstResponderTo(NSResponder* current, NSResponder* proposed)
{
    if (!shouldValidate())
        return false;
    if (text().empty())
        return true;
    return ShouldValidateChangingFirstResponder(*this, current, proposed);
}

bool TNCalcValidationTextField::textShouldChangeInRange(NSRange range, const std::u16string& replacement)
{
    if (!acceptsLength(int64_t(text().size()) + int64_t(replacement.size()) - int64_t(range.length)))
        return false;
    setShouldValidate(true);
    return true;
}
