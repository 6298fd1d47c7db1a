#include "layoutmode/LayoutObjectAnalyzer.h"

#include "layoutmode/PropDateFormatter.h"
#include "layoutmode/PropNumberFormatter.h"
#include "framework/XResString.h"

#include "Stratum/DBData.h"
#include "Trellis/ApplyFormat.h"
#include "Trellis/ExtendedAttrs.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

constexpr int16_t kStrings = 329, kUnitStrings = 129;
constexpr int16_t kNoElement = 193, kFirstSeparator = 207, kSpaceSeparator = 208;
constexpr int16_t kFirstFurtherSeparator = 2269, kLastSeparator = 2278, kLastJapaneseSeparator = 2282;
constexpr int16_t kFirstKeyboardType = 278, kKeyboardTypeCount = 9;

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
