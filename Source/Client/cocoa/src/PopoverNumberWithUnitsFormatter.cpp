/*
 * Turns the base formatter's should-correct failure into an accepted edit without a number;
 * without an error string to recognise it by, the failure stands.
 */
#include "cocoa/PopoverNumberWithUnitsFormatter.h"

NS_DEFINE_CLASS_FACTORY(PopoverNumberWithUnitsFormatter, TNXNumberWithUnitsFormatter, nullptr)

bool PopoverNumberWithUnitsFormatter::getObjectValue(NSRef<NSNumber>& object, const std::u16string& text,
    std::u16string* error)
{
    if (TNXNumberWithUnitsFormatter::getObjectValue(object, text, error))
        return true;
    if (!error || *error != TNXNumberWithUnitsFormatterShouldCorrectError)
        return false;
    // Accepted to end the edit, with no number to store.
    object = nullptr;
    error->clear();
    return true;
}
