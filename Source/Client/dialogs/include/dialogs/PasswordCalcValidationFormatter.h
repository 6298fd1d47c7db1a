#pragma once

#include "cocoa/NSLimitTextFormatter.h"

#include "Plinth/unistring.h"

#include <string>

class TNSecureCalcValidationTextField;

// The formatter of a secure formula field: an absent value reads as the
// mask text (or nothing while there is no formula), and editing starts
// from the field's formula. It sets no length limit of its own.
class PasswordCalcValidationFormatter : public NSLimitTextFormatter {
    NS_DECLARE_CLASS(PasswordCalcValidationFormatter)
public:
    PasswordCalcValidationFormatter() = default;
    // The field is not retained.
    void initWithTextLimitForEdit(int64_t limit, TNSecureCalcValidationTextField* pairedEdit);

    std::u16string stringForObjectValue(NSObject* value) const;
    std::u16string editingStringForObjectValue(NSObject* value) const;

private:
    TNSecureCalcValidationTextField* m_pairedEdit = nullptr;
    Vireo::unistring m_displayText;
};
