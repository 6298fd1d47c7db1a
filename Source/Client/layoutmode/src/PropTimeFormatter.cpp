/*
 * Writes one time-format property into a time style, held either in an object's extended
 * attributes or in the selection's. Both ApplyFormatImpl overloads end in ApplyTimeKey, so the two
 * targets follow the same rules.
 */
#include "layoutmode/PropTimeFormatter.h"

#include "layoutmode/Prop.h"
#include "layoutmode/TSelectionAttrs.h"

#include "Trellis/ExtendedAttrs.h"

namespace {

using T = Vireo::TTimeStyle;

void SetBit(uint16_t& flags, uint16_t bit, bool on) { flags = on ? uint16_t(flags | bit) : uint16_t(flags & ~bit); }

}

const PropTimeFormatter& PropTimeFormatter::GetFormatter()
{
    static const PropTimeFormatter* formatter = new PropTimeFormatter;
    return *formatter;
}

// Returns false, leaving the style as it was, when the property is not a time property. Texts are
// cut to fit: 9 units for the suffix, 7 each for AM and PM.
bool PropTimeFormatter::ApplyTimeKey(const Prop& prop, T& time)
{
    static constexpr std::pair<PropBase::Key, uint16_t> kBits[] = { { PropBase::kTimeUseSep, T::kUseSeparator },
        { PropBase::kTime24HrNotation, T::k24Hour }, { PropBase::kTime24HrStringPrefixed, T::k24HourTextPrefixed },
        { PropBase::kTime12HrStringPrefixed, T::k12HourTextPrefixed } };
    const std::string& name = prop.GetName();
    for (auto [key, bit] : kBits)
        if (name == key) {
            SetBit(time.flags, bit, prop.GetValueBool());
            return true;
        }
    // The format type shares the flags word with the switches above, so just the 0x060F bits are
    // cleared before the new value is merged: flags 0x0107 with value 3 become 0x0103. The value
    // itself is not masked.
    if (name == PropBase::kTimeFormatType)
        time.flags = uint16_t((time.flags & ~0x060F) | prop.GetValueUShort());
    else if (name == PropBase::kTimeSep)
        time.separator = char16_t(prop.GetValueUShort());
    else if (name == PropBase::kTimeAMPMString)
        time.suffix24 = prop.GetValueUnistring().substr(0, 9);
    else if (name == PropBase::kTimeAMString)
        time.amText = prop.GetValueUnistring().substr(0, 7);
    else if (name == PropBase::kTimePMString)
        time.pmText = prop.GetValueUnistring().substr(0, 7);
    else if (name == PropBase::kTimeHourStyle)
        time.hourStyle = prop.GetValueUChar();
    else if (name == PropBase::kTimeMinSecStyle)
        time.minSecStyle = prop.GetValueUChar();
    else if (name == PropBase::kTimeCharStyle)
        time.charStyle = prop.GetValueUChar();
    else
        return false;
    return true;
}

bool PropTimeFormatter::ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object) const
{
    // The lambda's result tells ExchangeFormats whether the record took the property.
    return ExchangeFormats(object, [&prop](Vireo::BaseExtendedAttrs& record) { return ApplyTimeKey(prop, record.time); });
}

bool PropTimeFormatter::ApplyFormatImpl(const Prop& prop, TSelectionAttrs& attrs) const
{
    return ApplyTimeKey(prop, attrs.GetExtendedAttrs().time);
}
