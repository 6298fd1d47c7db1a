#include "layoutmode/LayoutObjectAnalyzer.h"

#include "layoutmode/PropDateFormatter.h"
#include "layoutmode/PropGroup.h"
#include "layoutmode/PropNumberFormatter.h"
#include "framework/XResString.h"

#include "Stratum/DBData.h"
#include "Trellis/ApplyFormat.h"
#include "Trellis/ExtendedAttrs.h"
#include "Trellis/FieldLayoutObject.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

constexpr int16_t kStrings = 329, kUnitStrings = 129;
constexpr int16_t kNoElement = 193, kFirstSeparator = 207, kSpaceSeparator = 208;
constexpr int16_t kFirstFurtherSeparator = 2269, kLastSeparator = 2278, kLastJapaneseSeparator = 2282;
constexpr int16_t kFirstKeyboardType = 278, kKeyboardTypeCount = 9;
// The second format type that joins its parts with one character.
constexpr uint16_t kOtherSeparatedDate = 7;

// The first byte is the index of the last; 127 is a separator line.
constexpr uint8_t kDateElementMenu[] = { 15, 0, 127, 1, 2, 3, 127, 4, 5, 6, 127, 9, 10, 127, 7, 8 };
constexpr uint8_t kJDateElementMenu[] = { 22, 0, 127, 1, 2, 3, 16, 17, 127, 4, 5, 6, 127, 9, 10, 11, 12, 127, 7, 8,
    13, 14, 15 };
static_assert(std::size(kDateElementMenu) == kDateElementMenu[0] + 1u);
static_assert(std::size(kJDateElementMenu) == kJDateElementMenu[0] + 1u);

}

void GetDateSepStrings(bool japanese, UnistringVectorValue& list)
{
    list.push_back(XGetResString(kStrings, kFirstSeparator));
    list.push_back(XGetResString(kStrings, kSpaceSeparator));
    const int16_t last = japanese ? kLastJapaneseSeparator : kLastSeparator;
    for (int16_t i = kFirstFurtherSeparator; i <= last; ++i)
        list.push_back(XGetResString(kStrings, i));
}

UnistringVectorValue LayoutObjectAnalyzer::GetDateSepStrings(const TNDocWindow& window)
{
    UnistringVectorValue list;
    ::GetDateSepStrings(PropDateFormatter::GetUseJDateFormat(window), list);
    return list;
}

UnistringKeyVectorValue LayoutObjectAnalyzer::GetDateElementStrings(const TNDocWindow& window)
{
    const uint8_t* menu = PropDateFormatter::GetUseJDateFormat(window) ? kJDateElementMenu : kDateElementMenu;
    UnistringKeyVectorValue list { { 0, XGetResString(kStrings, kNoElement) }, { kSeparatorKey, u"-" } };
    const Vireo::DBLocale& locale = PropNumberFormatter::WindowLocale(window);
    // Each element shows itself on one date, the same in every window.
    const int64_t sampleDay = Vireo::DBData::DayNumber(2025, 11, 23);
    // The menu's first two items are the fixed entries above.
    for (size_t i = 3; i <= menu[0]; ++i) {
        const uint8_t code = menu[i];
        if (code == kSeparatorKey) {
            list.emplace_back(kSeparatorKey, u"-");
            continue;
        }
        Vireo::TDateStyle style;
        style.formatType = Vireo::TDateStyle::kCustom;
        std::fill(std::begin(style.elements), std::end(style.elements), uint32_t(Vireo::TDateStyle::kNone));
        std::fill(std::begin(style.separators), std::end(style.separators), Vireo::unistring());
        style.elements[0] = code;
        list.emplace_back(int32_t(code), Vireo::ApplyFormat::FormatDate(sampleDay, style, locale));
    }
    return list;
}

UnistringKeyVectorValue LayoutObjectAnalyzer::GetKeyboardTypeStrings()
{
    UnistringKeyVectorValue list;
    for (int16_t k = 0; k < kKeyboardTypeCount; ++k)
        list.emplace_back(int32_t(k), XGetResString(kStrings, int16_t(kFirstKeyboardType + k)));
    return list;
}

Vireo::unistring LayoutObjectAnalyzer::GetPgfSpaceUnitString(Vireo::ParagraphStyle::SpaceUnits units)
{
    using P = Vireo::ParagraphStyle;
    switch (units) {
    case P::kLines:
        return XGetResString(kStrings, 527);
    case P::kPoints:
        return XGetResString(kStrings, 528);
    case P::kCentimeters:
        return XGetResString(kUnitStrings, 1257);
    case P::kInches:
        return XGetResString(kUnitStrings, 1256);
    }
    return {};
}

void LayoutObjectAnalyzer::SetDateProps(PropGroup& group, const Vireo::TDateStyle& date, const TNDocWindow& window)
{
    static constexpr PropBase::Key kElements[] = { PropBase::kDateElement0, PropBase::kDateElement1,
        PropBase::kDateElement2, PropBase::kDateElement3 };
    static constexpr PropBase::Key kSeparators[] = { PropBase::kDateElementSep0, PropBase::kDateElementSep1,
        PropBase::kDateElementSep2, PropBase::kDateElementSep3, PropBase::kDateElementSep4 };
    Prop& type = *group.GetProp(PropBase::kDateFormatType);
    type.AddValueUShort(date.formatType);
    Prop& separator = *group.GetProp(PropBase::kDateFormatAsSep);
    separator.AddValueUShort(uint16_t(date.separator));
    // The first object's format type decides, also when the types differ.
    const uint16_t shown = type.GetValueUShort();
    separator.SetApplicable(shown == Vireo::TDateStyle::kNumeric || shown == kOtherSeparatedDate);
    for (size_t i = 0; i < std::size(kElements); ++i)
        group.GetProp(kElements[i])->AddValueUShort(uint16_t(date.elements[i] & 0xFFFF));
    for (size_t i = 0; i < std::size(kSeparators); ++i)
        group.GetProp(kSeparators[i])->AddValueUnistring(date.separators[i]);
    group.GetProp(PropBase::kDateMonthStyle)->AddValueUChar(date.monthStyle);
    group.GetProp(PropBase::kDateDayStyle)->AddValueUChar(date.dayStyle);
    group.GetProp(PropBase::kDateCharStyle)->AddValueUChar(date.charStyle);
    if (Prop& elements = *group.GetProp(PropBase::kDateElementStrings); elements.GetValueUnistringKeyVector().empty())
        elements.AddValueUnistringKeyVector(GetDateElementStrings(window));
    if (Prop& separators = *group.GetProp(PropBase::kDateElementSepStrings); separators.GetValueUnistringVector().empty())
        separators.AddValueUnistringVector(GetDateSepStrings(window));
}

void LayoutObjectAnalyzer::SetKeyboardTypeProps(PropGroup& group, const Vireo::FieldLayoutObject& field)
{
    const UnistringKeyVectorValue types = GetKeyboardTypeStrings();
    group.GetProp(PropBase::kFieldKeyboardTypeStrings)->AddValueUnistringKeyVector(types);
    const auto it = std::find_if(types.begin(), types.end(),
        [&field](const auto& entry) { return entry.first == int32_t(field.GetKeyboardType()); });
    Prop& keyboard = *group.GetProp(PropBase::kFieldKeyboardType);
    keyboard.AddValueInt(it == types.end() ? 0 : int32_t(it - types.begin()));
    keyboard.SetApplicable(true);
}
