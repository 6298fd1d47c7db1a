#pragma once

#include "cocoa/TNXNumberWithUnitsFormatter.h"

// The number formatter of fields in popovers: input the base formatter
// would hold back for correction is accepted, so that editing can always
// end. Such a text gives no object, so nothing is stored for it.
class PopoverNumberWithUnitsFormatter : public TNXNumberWithUnitsFormatter {
    NS_DECLARE_CLASS(PopoverNumberWithUnitsFormatter)
public:
    PopoverNumberWithUnitsFormatter() = default;

    bool getObjectValue(NSRef<NSNumber>& object, const std::u16string& text, std::u16string* error) override;
};
