#pragma once

#include "layoutmode/PropFormatter.h"

#include <cstdint>

namespace Vireo {
struct DBLocale;
struct TNumericStyle;
}

// Number formats of objects and of the attributes new objects take.
class PropNumberFormatter : public PropFormatter {
public:
    static const PropNumberFormatter& GetFormatter();

    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const override;
    bool ApplyFormatImpl(const Prop& prop, TSelectionAttrs& attrs, const TNDocWindow* window) const override;

    // Writes a number key into the style; the currency keys follow the
    // locale's symbol when one is given. False for any other key.
    static bool ApplyNumberKey(const Prop& prop, Vireo::TNumericStyle& number, const Vireo::DBLocale* locale);
    // Keeps the currency symbol in step with the format type: the locale's
    // symbol in place of "#" for a currency format, "#" back when leaving it.
    static void UpdateCurrencySymbol(Vireo::TNumericStyle& number, const Vireo::DBLocale& locale, bool fromFormatType);
    // The locale the window shows values in.
    static const Vireo::DBLocale& WindowLocale(const TNDocWindow& window);
};
