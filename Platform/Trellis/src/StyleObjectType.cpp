/*
 * Says which stylable pieces a kind of layout object has, which states each piece can be in and
 * what both are called, and resolves the value a style property takes. Constant tables hold the
 * pieces; EntriesOf picks one by type, and a SubObjectTypes keeps a view of it and answers from
 * there. Property lookup doesn't use the tables: it walks from the object's own style through the
 * theme's styles to the theme's default, folding special types into the ones they are styled as.
 */
#include "Trellis/StyleObjectType.h"

#include "Stratum/DBResource.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNTheme.h"

#include <array>

namespace Vireo {

namespace {

// A state without a value of its own takes the normal state's, within the same style and
// component. Null means this style says nothing either way, so the caller can go on to the next
// one.
const TNStyle::Value* InStateOrNormal(const TNStyle& style, TNStyle::Component c, TNStyle::State s, TNStyle::Property p)
{
    if (const TNStyle::Value* v = style.Get(c, s, p))
        return v;
    return style.Get(c, TNStyle::kNormal, p);
}

using LO = LayoutObject;
using Sub = SubObjectTypes;
using Entry = Sub::Entry;

constexpr int16_t kStringList = 329;
constexpr int16_t kFirstKindName = 3300, kFirstTypeName = 3320;
enum : int16_t { kDropDownButtonName = 3330, kIconName, kCheckBoxName, kRadioButtonName, kContentName, kDotsName,
    kDividersName, kSegmentName, kSegmentIconName };

constexpr uint32_t kSingle = Sub::kNormalBit;
constexpr uint32_t kPointed = Sub::kNormalBit | Sub::kHoverBit | Sub::kPressedBit;
constexpr uint32_t kFocusable = kPointed | Sub::kFocusBit;
// Tabs, dots and segments: one of them is the active one.
constexpr uint32_t kChoice = Sub::kHoverBit | Sub::kPressedBit | Sub::kFocusBit | Sub::kCheckedBit | Sub::kInactiveBit;

// An entry gives the piece's id, the string index of its name (0 takes the name of the type
// itself), its states, and whether the classic list leaves it out.
constexpr Entry kEditField[] = { { 5, 0, kFocusable | Sub::kPlaceholderBit, false } };
constexpr Entry kDropDownField[] = { { 5, 0, kFocusable | Sub::kPlaceholderBit, false },
    { 37, kDropDownButtonName, kFocusable, true } };
constexpr Entry kCheckBoxField[] = { { 3, 0, kSingle | Sub::kCheckedBit, false },
    { 36, kCheckBoxName, kFocusable | Sub::kCheckedBit, false } };
constexpr Entry kRadioButtonField[] = { { 3, 0, kSingle | Sub::kCheckedBit, false },
    { 36, kRadioButtonName, kFocusable | Sub::kCheckedBit, false } };
constexpr Entry kText[] = { { 1, 0, kPointed, false } };
constexpr Entry kGraphic[] = { { 2, 0, kSingle, false } };
constexpr Entry kLine[] = { { 6, 0, kSingle, false } };
constexpr Entry kRectangle[] = { { 7, 0, kSingle, false } };
constexpr Entry kRoundedRectangle[] = { { 8, 0, kSingle, false } };
constexpr Entry kOval[] = { { 9, 0, kSingle, false } };
constexpr Entry kGroup[] = { { 10, 0, kSingle, false } };
constexpr Entry kPortal[] = { { 14, 0,
    Sub::kNormalBit | Sub::kHoverBit | Sub::kPressedBit | Sub::kRowBit | Sub::kAlternateRowBit | Sub::kCheckedBit, false } };
constexpr Entry kButton[] = { { 11, 0, kFocusable, false }, { 36, kIconName, kFocusable, false } };
constexpr Entry kTabControl[] = { { 12, 0, kSingle, false } };
constexpr Entry kTabPanel[] = { { 15, 0, kChoice, false } };
constexpr Entry kExternal[] = { { 13, 0, kSingle, false } };
constexpr Entry kPopoverButton[] = { { 21, 0, kFocusable, false }, { 36, kIconName, kFocusable, false } };
constexpr Entry kPopover[] = { { 18, 0, kSingle, false }, { 17, kContentName, kSingle, false } };
constexpr Entry kSlideControl[] = { { 16, 0, kSingle, false }, { 20, kDotsName, kChoice, false },
    { 19, kContentName, kSingle, false } };
constexpr Entry kSlidePanel[] = { { 22, 0, kSingle, false } };
// The bar, its dividers, its segments and their icons; a segment chosen is
// entry 2.
constexpr Entry kButtonBar[] = { { 38, 0, kSingle, false }, { 39, kDividersName, kSingle, false },
    { 40, kSegmentName, kChoice, false }, { 41, kSegmentIconName, kChoice, false } };
constexpr Entry kPart[] = { { 23, 0, kSingle, false } };
constexpr Entry kBodyPartAlt[] = { { 24, 0, kSingle, false } };
constexpr Entry kBackground[] = { { 25, 0, kSingle, false } };
constexpr Entry kShape[] = { { 26, 0, kSingle, false } };

// The span points at tables that live as long as the program, so it can be kept. A type that isn't
// listed gets an empty span, hence no pieces and no states.
std::span<const Entry> EntriesOf(uint8_t type)
{
    switch (type) {
    case LO::kField:
    case TNStyle::kFieldEditBox:
    case TNStyle::kFieldTextArea: return kEditField;
    case TNStyle::kFieldDropDownList:
    case TNStyle::kFieldDropDownCalendar:
    case TNStyle::kFieldPopUpMenu: return kDropDownField;
    case TNStyle::kFieldCheckboxSet: return kCheckBoxField;
    case TNStyle::kFieldRadioButtonSet: return kRadioButtonField;
    case LO::kText: return kText;
    case LO::kGraphic: return kGraphic;
    case LO::kLine: return kLine;
    case LO::kRectangle: return kRectangle;
    case LO::kRoundedRectangle: return kRoundedRectangle;
    case LO::kOval: return kOval;
    case LO::kGroup: return kGroup;
    case LO::kPortal: return kPortal;
    case LO::kButton: return kButton;
    case LO::kTabControl: return kTabControl;
    case LO::kTabPanel: return kTabPanel;
    case LO::kExternal: return kExternal;
    case LO::kPopoverButton: return kPopoverButton;
    case LO::kPopover: return kPopover;
    case LO::kSlideControl: return kSlideControl;
    case LO::kSlidePanel: return kSlidePanel;
    case LO::kSegmentedBar: return kButtonBar;
    case TNStyle::kPart: return kPart;
    case TNStyle::kBodyPartAlt: return kBodyPartAlt;
    case TNStyle::kLayoutBackground: return kBackground;
    case TNStyle::kShape: return kShape;
    default: return {};
    }
}

// The order states are listed in: the usual look first.
constexpr std::array<uint32_t, 9> kStateOrder = { Sub::kNormalBit, Sub::kRowBit, Sub::kAlternateRowBit, Sub::kCheckedBit,
    Sub::kInactiveBit, Sub::kHoverBit, Sub::kPressedBit, Sub::kFocusBit, Sub::kPlaceholderBit };

// The checked bit is named by type: 3347 for a portal, 3348 for tab panels, slide controls and
// segmented bars, 3346 for the rest. The inactive bit has no case and takes the normal name;
// kChoice holds it and not the normal bit, so such a mask lists that name once.
int16_t StateDisplayName(uint32_t bit, uint8_t type)
{
    constexpr int16_t kNormal = 3340, kHover = 3341, kPressed = 3342, kFocus = 3343, kRow = 3344,
                      kAlternateRow = 3345, kChecked = 3346, kActiveRow = 3347, kActive = 3348, kPlaceholder = 3349;
    const bool choice = type == LO::kTabPanel || type == LO::kSlideControl || type == LO::kSegmentedBar;
    switch (bit) {
    case Sub::kHoverBit: return kHover;
    case Sub::kPressedBit: return kPressed;
    case Sub::kFocusBit: return kFocus;
    case Sub::kRowBit: return kRow;
    case Sub::kAlternateRowBit: return kAlternateRow;
    case Sub::kCheckedBit: return type == LO::kPortal ? kActiveRow : choice ? kActive : kChecked;
    case Sub::kPlaceholderBit: return kPlaceholder;
    default: return kNormal;
    }
}

}

// Field types share the field's name, so they are folded to kField before the range tests. A type
// outside both ranges has an empty name.
unistring TNStyle::ObjectType::GetDisplayName(uint8_t type)
{
    if (TNStyle::IsFieldType(type))
        type = LO::kField;
    if (type >= LO::kField && type <= LO::kSegmentedBar)
        return DBResource::GetResourceString(kStringList, int16_t(kFirstKindName + type));
    if (type >= TNStyle::kPart && type <= TNStyle::kShape)
        return DBResource::GetResourceString(kStringList, int16_t(kFirstTypeName + type - TNStyle::kPart));
    return {};
}

SubObjectTypes::SubObjectTypes(uint8_t type) : m_type(type), m_entries(EntriesOf(type)) {}

// Pairs each entry's id with its name, in table order. A classic list drops the themedOnly
// entries: the drop-down field then has id 5 alone, without 37.
SubObjectTypes::DisplayStrings SubObjectTypes::GetSubObjectDisplayStrings(bool classic) const
{
    DisplayStrings out;
    for (const Entry& entry : m_entries)
        if (!classic || !entry.themedOnly)
            out.emplace_back(entry.id, entry.name ? DBResource::GetResourceString(kStringList, entry.name)
                                                  : TNStyle::ObjectType::GetDisplayName(m_type));
    return out;
}

// The index counts the whole table, themedOnly entries included. It still fits a classic list,
// since the one such entry stands last in its table. An index past the end gives 0, no states.
uint32_t SubObjectTypes::GetSubObjectStates(size_t index) const
{
    return index < m_entries.size() ? m_entries[index].states : 0;
}

// Lists the states in mask by kStateOrder, not by bit value, each with its bit as the id. The two
// flags first add the normal and the checked state: kPointed with anyState64 set gives normal,
// checked, hover, pressed.
SubObjectTypes::DisplayStrings SubObjectTypes::GetSubObjectStatesDisplayStrings(uint32_t mask,
    bool anyState1, bool anyState64, uint8_t type)
{
    if (anyState1)
        mask |= kNormalBit;
    if (anyState64)
        mask |= kCheckedBit;
    DisplayStrings out;
    for (uint32_t bit : kStateOrder)
        if (mask & bit)
            out.emplace_back(int32_t(bit), DBResource::GetResourceString(kStringList, StateDisplayName(bit, type)));
    return out;
}

// The range is tested on the full 32-bit id before it is cut to a byte; cut first, 257 would turn
// into 1.
uint8_t TNStyle::ObjectType::LookupInstance(uint32_t id)
{
    const bool kind = id >= LayoutObject::kField && id <= LayoutObject::kSegmentedBar;
    const bool own = id >= TNStyle::kPart && id <= TNStyle::kFieldRadioButtonSet;
    return kind || own ? uint8_t(id) : uint8_t(TNStyle::kUnknown);
}

// Gives the type whose style a theme is asked for: alternate body parts use the part's, field
// variants the field's. Other types map to themselves, or to kUnknown when out of range.
uint8_t TNStyle::ObjectType::GetStylableType(uint8_t type)
{
    if (type == TNStyle::kBodyPartAlt)
        return TNStyle::kPart;
    if (TNStyle::IsFieldType(type))
        return LayoutObject::kField;
    return LookupInstance(type);
}

// Takes the first value found, from the most specific style to the most general. Each style is
// asked for the state and then for normal before the next one is tried, so a local normal colour
// wins over a hover colour in the theme.
const TNStyle::Value* StyleObjectType::GetEffectiveValue(const ObjectStyle& style, const TNTheme& theme, uint8_t kind,
    TNStyle::Component c, TNStyle::State s, TNStyle::Property p)
{
    if (const TNStyle::Value* v = InStateOrNormal(style.local, c, s, p))
        return v;
    const uint8_t type = style.objectType != TNStyle::kUnknown ? style.objectType : kind;
    const uint8_t stylable = TNStyle::ObjectType::GetStylableType(type);
    // The exact type's named style goes before that of the type it is styled as: for kBodyPartAlt
    // its own, then kPart's. When both are the same, the second turn finds nothing new.
    for (const uint8_t t : { type, stylable })
        if (const TNStyle* named = theme.GetNamedStyle(style.styleName, t))
            if (const TNStyle::Value* v = InStateOrNormal(*named, c, s, p))
                return v;
    if (const TNStyle::Value* v = InStateOrNormal(theme.GetKindStyle(stylable), c, s, p))
        return v;
    const TNStyle& def = theme.GetKindStyle(0);
    if (const TNStyle::Value* v = InStateOrNormal(def, c, s, p))
        return v;
    // Last resort for a component without a value in the default style: that style's self
    // component in the normal state. This can still be null.
    return def.Get(TNStyle::kSelf, TNStyle::kNormal, p);
}

}
