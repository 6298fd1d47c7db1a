/*
 * Applies date format properties to the date style of a layout object or of the selection's
 * attributes. Both entry points end in ApplyDate, which first writes the one member the property
 * names and then, if the format type was written and a window is known, adapts the elements for
 * Japanese dates. For an object the work is done on a copy of its record, which ExchangeFormats
 * stores only when the key was recognized.
 */
#include "layoutmode/PropDateFormatter.h"

#include "layoutmode/Prop.h"
#include "layoutmode/PropNumberFormatter.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/TSelectionAttrs.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XResString.h"

#include "Trellis/ApplyFormat.h"
#include "Trellis/ExtendedAttrs.h"
#include "Trellis/TNFileUser.h"

#include <unicode/locid.h>

#include <string_view>

namespace {

constexpr int16_t kStrings = 329;
constexpr int16_t kSepNone = 207, kSepSpace = 208, kSpaceSeparator = 2268, kWeekdaySign = 2282;
constexpr size_t kSeparatorUnits = 8;

}

const PropDateFormatter& PropDateFormatter::GetFormatter()
{
    static const PropDateFormatter* formatter = new PropDateFormatter;
    return *formatter;
}

// The comparison is with resource text, so a choice is recognized only if the property carries
// that exact string; other text is taken as a literal separator.
Vireo::unistring PropDateFormatter::ConvertSpecialDateSepStrings(const Vireo::unistring& text)
{
    if (text == XGetResString(kStrings, kSepNone))
        return {};
    if (text == XGetResString(kStrings, kSepSpace))
        return XGetResString(kStrings, kSpaceSeparator);
    return text;
}

void PropDateFormatter::UpdateToJDateElement(Vireo::TDateStyle& date, const TNDocWindow& window)
{
    using D = Vireo::TDateStyle;
    if (date.formatType != D::kCustom || !GetUseJDateFormat(window))
        return;
    // Elements are converted before the separators are filled, since the loop below looks for the
    // weekday element that this one produces.
    for (uint32_t& e : date.elements)
        e = e == D::kMonthNumber ? D::kMonthName : e == D::kWeekdayLetter ? D::kJWeekday
            : e == D::kWeekdayAbbrev                                     ? D::kJWeekdayBracketed
                                                                         : e;
    // There are four elements and five separators, so separator i follows element i - 1 and slot 0
    // has no element before it. If element 2 is kJWeekday and separator 3 is empty, separator 3
    // gets the weekday sign; a separator that is already set stays.
    for (size_t i = 1; i < std::size(date.separators); ++i)
        if (date.separators[i].empty() && date.elements[i - 1] == D::kJWeekday)
            date.separators[i] = XGetResString(kStrings, kWeekdaySign).substr(0, kSeparatorUnits);
}

bool PropDateFormatter::GetUseJDateFormat(const TNDocWindow& window)
{
    const Vireo::DBLocale& locale = PropNumberFormatter::WindowLocale(window);
    if (!Vireo::ApplyFormat::UseJapaneseDate(window.GetFileUser(),
            window.GetSelectionPropMgr().GetSelectionAttrs().GetExtendedAttrs().date))
        return false;
    if (Vireo::ApplyFormat::IsConvertedFromFLJ(locale))
        return true;
    // ICU reduces a name such as ja_JP to its language, ja. The string_view makes this a
    // comparison of characters, not of pointers.
    return icu::Locale(locale.name.c_str()).getLanguage() == std::string_view("ja");
}

bool PropDateFormatter::ApplyDateKey(const Prop& prop, Vireo::TDateStyle& date)
{
    static constexpr PropBase::Key kElements[] = { PropBase::kDateElement0, PropBase::kDateElement1,
        PropBase::kDateElement2, PropBase::kDateElement3 };
    static constexpr PropBase::Key kSeparators[] = { PropBase::kDateElementSep0, PropBase::kDateElementSep1,
        PropBase::kDateElementSep2, PropBase::kDateElementSep3, PropBase::kDateElementSep4 };
    const std::string& name = prop.GetName();
    if (name == PropBase::kDateFormatType) {
        // Only the low byte is kept: 0x0105 is stored as 5.
        date.formatType = uint8_t(prop.GetValueUShort() & 0xFF);
        return true;
    }
    if (name == PropBase::kDateFormatAsSep) {
        date.separator = char16_t(prop.GetValueUShort());
        return true;
    }
    for (size_t i = 0; i < std::size(kElements); ++i)
        if (name == kElements[i]) {
            date.elements[i] = prop.GetValueUShort();
            return true;
        }
    for (size_t i = 0; i < std::size(kSeparators); ++i)
        if (name == kSeparators[i]) {
            // The cut to eight units comes after the conversion, so a long choice name is compared
            // whole before it is shortened.
            date.separators[i] = ConvertSpecialDateSepStrings(prop.GetValueUnistring()).substr(0, kSeparatorUnits);
            return true;
        }
    if (name == PropBase::kDateMonthStyle)
        date.monthStyle = prop.GetValueUChar();
    else if (name == PropBase::kDateDayStyle)
        date.dayStyle = prop.GetValueUChar();
    else if (name == PropBase::kDateCharStyle)
        date.charStyle = prop.GetValueUChar();
    else
        return false;
    return true;
}

bool PropDateFormatter::ApplyDate(const Prop& prop, Vireo::TDateStyle& date, const TNDocWindow* window)
{
    if (!ApplyDateKey(prop, date))
        return false;
    // ApplyDateKey has to run first, because the conversion reads the format type it has just
    // stored.
    if (window && prop.GetName() == PropBase::kDateFormatType)
        UpdateToJDateElement(date, *window);
    return true;
}

bool PropDateFormatter::ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const
{
    return ExchangeFormats(object,
        [&prop, window](Vireo::BaseExtendedAttrs& record) { return ApplyDate(prop, record.date, window); });
}

bool PropDateFormatter::ApplyFormatImpl(const Prop& prop, TSelectionAttrs& attrs, const TNDocWindow* window) const
{
    return ApplyDate(prop, attrs.GetExtendedAttrs().date, window);
}
