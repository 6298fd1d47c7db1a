#include "dialogs/PasswordCalcValidationFormatter.h"

#include "dialogs/TNSecureCalcValidationTextField.h"

#include "AppKit/NSString.h"
#include "Plinth/unistring.h"
#include "Stratum/DBResource.h"

NS_DEFINE_CLASS_FACTORY(PasswordCalcValidationFormatter, NSLimitTextFormatter, nullptr)

void PasswordCalcValidationFormatter::initWithTextLimitForEdit(int64_t, TNSecureCalcValidationTextField* pairedEdit)
{
    // The limit given is the edit's business: this formatter keeps none.
    m_pairedEdit = pairedEdit;
    m_displayText = Vireo::DBResource::GetResourceString(329, 1585);
}

std::u16string PasswordCalcValidationFormatter::stringForObjectValue(NSObject* value) const
{
    if (auto* text = NSDynamicCast<NSString>(value))
        return Vireo::unistring::FromUTF8(text->UTF8String()).str();
    if (value)
        return NSLimitTextFormatter::stringForObjectValue(value);
    if (!m_pairedEdit || m_pairedEdit->actualPassword().empty())
        return {};
    return m_displayText.str();
}

std::u16string PasswordCalcValidationFormatter::editingStringForObjectValue(NSObject*) const
{
    return m_pairedEdit ? m_pairedEdit->actualPassword().str() : std::u16string();
}
