/*
 * Writes one inspector property into a numeric style, either in the extended attributes of a
 * layout object or in those of a text selection. Both ApplyFormatImpl overloads end in
 * ApplyNumberKey, which picks the field or flag bits by the property's name. Most of the settings
 * share one 16-bit flags word, so edits go through Change to leave the other bits alone. When a
 * window is given, its locale is used to keep the currency symbol in step with the format type.
 */
#include "layoutmode/PropNumberFormatter.h"

#include "layoutmode/Prop.h"
#include "layoutmode/TSelectionAttrs.h"
#include "TextStyleColor.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "docwindow/TNDocWindow.h"

#include "Stratum/DBData.h"
#include "Trellis/ExtendedAttrs.h"

#include <algorithm>
#include <cmath>

namespace {

using N = Vireo::TNumericStyle;

const Vireo::unistring kPlaceholderSymbol = u"#";

// Clears first and sets afterwards, so a bit in both masks ends up set and a bit in neither is
// kept. For example flags 0x00C3 with clear 0x00C2 and set 0x0042 become 0x0043.
void Change(uint16_t& flags, uint16_t clear, uint16_t set) { flags = uint16_t((flags & ~clear) | set); }

}

const PropNumberFormatter& PropNumberFormatter::GetFormatter()
{
    static const PropNumberFormatter* formatter = new PropNumberFormatter;
    return *formatter;
}

const Vireo::DBLocale& PropNumberFormatter::WindowLocale(const TNDocWindow& window)
{
    // Stands in when the window has no render proxy manager. It is static because the function
    // returns a reference.
    static const Vireo::DBLocale kFileLocale;
    const auto* proxies = window.GetLayoutObjectRenderProxyManager();
    return proxies ? proxies->GetLocale() : kFileLocale;
}

// Swaps between the "#" placeholder and the locale's symbol. A style with kCurrency is touched
// only while it still holds "#"; one without it only when it is not decimal and its symbol equals
// the locale's. fromFormatType tells which side follows: true means the type was just chosen and
// the symbol adapts, false means the symbol was just entered and the flags adapt.
void PropNumberFormatter::UpdateCurrencySymbol(N& number, const Vireo::DBLocale& locale, bool fromFormatType)
{
    const Vireo::unistring symbol = locale.CurrencySymbol();
    const uint16_t leads = locale.CurrencySymbolLeads() ? N::kLocaleSymbolLeads : 0;
    if (number.flags & N::kCurrency) {
        if (number.currency != kPlaceholderSymbol)
            return;
        if (fromFormatType) {
            number.currency = symbol.substr(0, 6);
            Change(number.flags, N::kLocaleSymbolLeads, leads);
        } else {
            Change(number.flags, 0x0B35, N::kSymbolLeading);
        }
        return;
    }
    if ((number.flags & N::kDecimal) || number.currency != symbol)
        return;
    if (fromFormatType) {
        number.currency = kPlaceholderSymbol;
        Change(number.flags, N::kLocaleSymbolLeads, 0);
    } else {
        Change(number.flags, 0x0335 | N::kLocaleSymbolLeads, N::kCurrency | N::kSymbolLeading | leads);
    }
}

bool PropNumberFormatter::ApplyNumberKey(const Prop& prop, N& number, const Vireo::DBLocale* locale)
{
    const std::string& name = prop.GetName();
    // Turns the given bits on or off after the property's bool, leaving the rest of the flags as
    // they are.
    auto bit = [&number, &prop](uint16_t b) { Change(number.flags, b, prop.GetValueBool() ? b : 0); };
    if (name == PropBase::kNumFormatTypeCombined) {
        // The type bits must be in place before UpdateCurrencySymbol runs, because it decides by
        // the flags it finds. Without a locale the symbol stays as it was.
        Change(number.flags, N::kFormatTypeMask, prop.GetValueUShort());
        if (locale)
            UpdateCurrencySymbol(number, *locale, true);
    } else if (name == PropBase::kNumBoolTrueString) {
        number.trueText = prop.GetValueUnistring().substr(0, 7);
    } else if (name == PropBase::kNumBoolFalseString) {
        number.falseText = prop.GetValueUnistring().substr(0, 7);
    } else if (name == PropBase::kNumFixedDecimalPt) {
        if (prop.GetValueBool())
            Change(number.flags, 0x0109, N::kFixedDecimals);
        else
            Change(number.flags, N::kFixedDecimals, 0);
    } else if (name == PropBase::kNumDecimalDigits) {
        number.decimalDigits = prop.GetValueShort();
    } else if (name == PropBase::kNumSymbolPosition) {
        Change(number.flags, 0x0C04, prop.GetValueUShort());
    } else if (name == PropBase::kNumCurrencySymbol) {
        // The symbol is cut to five code units before it is compared with the placeholder and with
        // the locale's symbol.
        number.currency = prop.GetValueUnistring().substr(0, 5);
        if (locale)
            UpdateCurrencySymbol(number, *locale, false);
    } else if (name == PropBase::kNumBlankIfZero) {
        bit(N::kBlankIfZero);
    } else if (name == PropBase::kNumCharStyle) {
        number.charStyle = prop.GetValueUChar();
    } else if (name == PropBase::kNumUseSysSettings) {
        bit(N::kUseSystemSettings);
    } else if (name == PropBase::kNumDecimalPtChar) {
        number.decimalPoint = char16_t(prop.GetValueUShort());
    } else if (name == PropBase::kNumThousandsSep) {
        // The 0x00C0 bits are cleared before the separator bit is written; the other way round,
        // the clearing could undo a bit just set.
        Change(number.flags, 0x00C0, 0);
        bit(N::kThousandsSeparator);
    } else if (name == PropBase::kNumThousandsSepChar) {
        number.thousandsSeparator = char16_t(prop.GetValueUShort());
    } else if (name == PropBase::kNumUseThousandsSepKanji) {
        Change(number.flags, 0x00C2, prop.GetValueBool() ? 0x0042 : 0);
    } else if (name == PropBase::kNumThousandsSepKanji) {
        Change(number.flags, 0x00C2, prop.GetValueUShort());
    } else if (name == PropBase::kNumNegativeStyle) {
        number.negativeStyle = prop.GetValueUChar();
    } else if (name == PropBase::kNumUseNegativeColor) {
        bit(N::kUseNegativeColor);
    } else if (name == PropBase::kNumNegativeColor) {
        // Choosing a colour also switches its use on, so it takes effect without a separate edit
        // of that flag.
        Change(number.flags, 0, N::kUseNegativeColor);
        number.negativeColor = TextColorOfStyle(prop.GetValueColor());
    } else {
        // An unknown name leaves the number untouched, and the false result tells the caller so.
        return false;
    }
    return true;
}

bool PropNumberFormatter::ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const
{
    // Without a window there is no locale, and ApplyNumberKey then skips the currency adjustment.
    const Vireo::DBLocale* locale = window ? &WindowLocale(*window) : nullptr;
    return ExchangeFormats(object,
        [&prop, locale](Vireo::BaseExtendedAttrs& record) { return ApplyNumberKey(prop, record.number, locale); });
}

bool PropNumberFormatter::ApplyFormatImpl(const Prop& prop, TSelectionAttrs& attrs, const TNDocWindow* window) const
{
    return ApplyNumberKey(prop, attrs.GetExtendedAttrs().number, window ? &WindowLocale(*window) : nullptr);
}
