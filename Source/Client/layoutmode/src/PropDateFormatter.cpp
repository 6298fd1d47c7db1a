#include "layoutmode/PropDateFormatter.h"

#include "layoutmode/Prop.h"
#include "layoutmode/TSelectionAttrs.h"
#include "framework/XResString.h"

#include "Trellis/ExtendedAttrs.h"


namespace {

constexpr int16_t kStrings = 329;
constexpr int16_t kSepNone = 207, kSepSpace = 208, kSpaceSeparator = 2268;
constexpr size_t kSeparatorUnits = 8;

}

const PropDateFormatter& PropDateFormatter::GetFormatter()
{
    static const PropDateFormatter* formatter = new PropDateFormatter;
    return *formatter;
}

Vireo::unistring PropDateFormatter::ConvertSpecialDateSepStrings(const Vireo::unistring& text)
{
    if (text == XGetResString(kStrings, kSepNone))
        return {};
    if (text == XGetResString(kStrings, kSepSpace))
        return XGetResString(kStrings, kSpaceSeparator);
    return text;
}

bool PropDateFormatter::ApplyDateKey(const Prop& prop, Vireo::TDateStyle& date)
{
    static constexpr PropBase::Key kElements[] = { PropBase::kDateElement0, PropBase::kDateElement1,
        PropBase::kDateElement2, PropBase::kDateElement3 };
    static constexpr PropBase::Key kSeparators[] = { PropBase::kDateElementSep0, PropBase::kDateElementSep1,
        PropBase::kDateElementSep2, PropBase::kDateElementSep3, PropBase::kDateElementSep4 };
    const std::string& name = prop.GetName();
    if (name == PropBase::kDateFormatType) {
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

bool PropDateFormatter::ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow*) const
{
    return ExchangeFormats(object, [&prop](Vireo::BaseExtendedAttrs& record) { return ApplyDateKey(prop, record.date); });
}

bool PropDateFormatter::ApplyFormatImpl(const Prop& prop, TSelectionAttrs& attrs, const TNDocWindow*) const
{
    return ApplyDateKey(prop, attrs.GetExtendedAttrs().date);
}
