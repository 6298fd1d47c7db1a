/*
 * Translates between the values properties store and the item indexes that user interface lists
 * work with. The ConvertTo functions go from stored value to index and the Set functions go back,
 * with special cases picked by property name. Some lists are looked up in the shared selection
 * properties, so those translations depend on what is published there. An index with no stored
 * counterpart leaves the property unchanged.
 */
#include "layoutmode/PropUIAdp.h"

#include "layoutmode/PropGroupProxy.h"

#include <array>
#include <optional>
#include <utility>

namespace {

bool Is(const PropBase& prop, PropBase::Key key) { return prop.GetName() == key; }

bool IsCharStyle(const PropBase& prop)
{
    return Is(prop, PropBase::kNumCharStyle) || Is(prop, PropBase::kDateCharStyle) || Is(prop, PropBase::kTimeCharStyle);
}

// Stored value and item index of the tabled enumerations.
using Pairs = std::vector<std::pair<uint16_t, uint16_t>>;

// Read in both directions, so stored values and indexes must each stay unique within a table. For
// the time format, stored 512 is item 7 and item 7 stores 512.
const Pairs* TableOf(const PropBase& prop)
{
    static const Pairs time = { { 15, 0 }, { 7, 1 }, { 3, 2 }, { 6, 3 }, { 1, 4 }, { 2, 5 }, { 4, 6 }, { 512, 7 },
        { 1024, 8 } };
    static const Pairs horizontal = { { 8, 0 }, { 0, 1 }, { 32, 2 } };
    static const Pairs vertical = { { 16, 0 }, { 0, 1 }, { 128, 2 } };
    if (Is(prop, PropBase::kTimeFormatType))
        return &time;
    if (Is(prop, PropBase::kGraphicHorizAlignment))
        return &horizontal;
    if (Is(prop, PropBase::kGraphicVertAlignment))
        return &vertical;
    return nullptr;
}

const char* PairListOf(const PropBase& prop)
{
    if (Is(prop, PropBase::kDateFormatType))
        return PropBase::kDateFormatTypeStrings;
    if (PropUIAdp::IsDateElementProperty(prop))
        return PropBase::kDateElementStrings;
    return nullptr;
}

const UnistringKeyVectorValue* PairList(const char* name)
{
    const PropBase* list = PropGroupProxy::GetSelectionPropsProxy().GetPropBase(name);
    // The type is checked before the list is read; a missing or differently typed list yields
    // null, which callers must handle.
    return list && list->GetType() == 14 ? &list->GetValueUnistringKeyVector() : nullptr;
}

bool SymbolListHoldsFive()
{
    const PropBase* list = PropGroupProxy::GetSelectionPropsProxy().GetPropBase(PropBase::kNumSymbolPositionStrings);
    return list && list->GetType() == 13 && list->GetValueUnistringVector().size() == 5;
}

uint16_t NumberFormatIndex(uint16_t bits)
{
    // The first matching bit wins, so the order matters: 0x101 gives 0, not 1. The combined values
    // that UShortFor stores come back to their index, 0x204 to 4 and 0x14 to 5, while no matching
    // bit gives 3.
    if (bits & 0x100)
        return 0;
    if (bits & 0x1)
        return 1;
    if (bits & 0x20)
        return 2;
    if (bits & 0x200)
        return 4;
    if (bits & 0x10)
        return 5;
    return 3;
}

uint16_t SymbolPositionIndex(uint16_t bits)
{
    // Without bit 0x4 the other two bits are ignored. With it, 0xC04 gives 1, 0x804 gives 2, 0x4
    // gives 3 and 0x404 gives 4.
    if (!(bits & 0x4))
        return 0;
    const bool b800 = bits & 0x800, b400 = bits & 0x400;
    if (b800)
        return b400 ? 1 : 2;
    if (!b400)
        return 3;
    // Item 4 exists only in a list of five; otherwise the value falls back to item 3.
    return SymbolListHoldsFive() ? 4 : 3;
}

// The stored value for an item index, none where the index has none.
std::optional<uint16_t> UShortFor(const PropBase& prop, uint16_t index)
{
    if (Is(prop, PropBase::kNumFormatTypeCombined)) {
        // Indexed by item, and must stay in step with NumberFormatIndex.
        static constexpr std::array<uint16_t, 6> bits = { 0x100, 0x1, 0x20, 0, 0x204, 0x14 };
        return index < bits.size() ? std::optional<uint16_t>(bits[index]) : std::nullopt;
    }
    if (Is(prop, PropBase::kNumSymbolPosition)) {
        // The inverse of SymbolPositionIndex; keep the two in step.
        static constexpr std::array<uint16_t, 5> bits = { 0, 0xC04, 0x804, 0x4, 0x404 };
        return index < bits.size() ? std::optional<uint16_t>(bits[index]) : std::nullopt;
    }
    if (Is(prop, PropBase::kNumThousandsSepKanji)) {
        // Index 0 has no stored value here, so choosing it changes nothing.
        if (index == 1)
            return 0x42;
        if (index == 2)
            return 0x82;
        return std::nullopt;
    }
    if (const char* name = PairListOf(prop)) {
        const UnistringKeyVectorValue* pairs = PairList(name);
        // With the list absent or too short, nothing is stored rather than a raw index.
        if (!pairs || index >= pairs->size())
            return std::nullopt;
        return uint16_t((*pairs)[index].first);
    }
    if (const Pairs* table = TableOf(prop)) {
        for (auto [stored, item] : *table)
            if (item == index)
                return stored;
        return std::nullopt;
    }
    // Properties without a special case store the index itself.
    return index;
}

}

uint8_t PropUIAdp::ConvertToUChar(const PropBase& prop)
{
    const uint8_t value = prop.GetValueUChar();
    // Character styles skip a number: stored 4 is list item 3.
    return IsCharStyle(prop) && value == 4 ? 3 : value;
}

void PropUIAdp::SetUChar(PropBase& prop, uint8_t index)
{
    if (!IsCharStyle(prop)) {
        prop.SetValueUChar(index);
        return;
    }
    // Item 3 is stored as 4 for date and time but as 3 for numbers; ConvertToUChar reads both as
    // 3. Higher indexes are dropped.
    if (index <= 2)
        prop.SetValueUChar(index);
    else if (index == 3)
        prop.SetValueUChar(Is(prop, PropBase::kNumCharStyle) ? 3 : 4);
}

uint16_t PropUIAdp::ConvertToUShort(const PropBase& prop)
{
    const uint16_t value = prop.GetValueUShort();
    if (Is(prop, PropBase::kNumFormatTypeCombined))
        return NumberFormatIndex(value);
    if (Is(prop, PropBase::kNumSymbolPosition))
        return SymbolPositionIndex(value);
    if (Is(prop, PropBase::kNumThousandsSepKanji)) {
        // Both bits must be set, since 0x42 and 0x82 share 0x02 and that bit alone does not tell
        // them apart. With neither pair complete, the stored value is returned unchanged.
        if ((value & 0x42) == 0x42)
            return 1;
        if ((value & 0x82) == 0x82)
            return 2;
        return value;
    }
    if (const char* name = PairListOf(prop)) {
        const int32_t index = GetIndexUsingUnistringKeyVector(prop, Vireo::unistring::FromUTF8(name));
        // A value not in the list is returned as it is, so the result may not be a valid index.
        return index < 0 ? value : uint16_t(index);
    }
    if (const Pairs* table = TableOf(prop))
        for (auto [stored, item] : *table)
            if (stored == value)
                return item;
    return value;
}

void PropUIAdp::SetUShort(PropBase& prop, uint16_t index)
{
    if (std::optional<uint16_t> stored = UShortFor(prop, index))
        prop.SetValueUShort(*stored);
}

void PropUIAdp::SetCoord(PropBase& prop, double value)
{
    // Other property types are left alone. The one value fills both members of the coordinate, in
    // points.
    if (prop.GetType() != 20)
        return;
    const Vireo::TNStyle::Length length { float(value), Vireo::TNStyle::Length::kPoints };
    prop.SetValueCoord(PropCoordinate { length, length });
}

int32_t PropUIAdp::GetIndexUsingUnistringKeyVector(const PropBase& prop, const Vireo::unistring& listName)
{
    const UnistringKeyVectorValue* pairs = PairList(listName.ToUTF8().c_str());
    if (!pairs)
        return -1;
    const int32_t value = GetValueAsInt(prop);
    // With duplicate values the first position wins.
    for (size_t i = 0; i < pairs->size(); ++i)
        if ((*pairs)[i].first == value)
            return int32_t(i);
    return -1;
}

bool PropUIAdp::IsDateElementProperty(const PropBase& prop)
{
    return Is(prop, PropBase::kDateElement0) || Is(prop, PropBase::kDateElement1) || Is(prop, PropBase::kDateElement2)
        || Is(prop, PropBase::kDateElement3);
}

int32_t PropUIAdp::GetValueAsInt(const PropBase& prop)
{
    switch (prop.GetType()) {
    case 4: return prop.GetValueUChar();
    case 3: return prop.GetValueChar();
    case 6: return prop.GetValueUShort();
    case 5: return prop.GetValueShort();
    // Values above the int32_t range turn negative; 0xFFFFFFFF reads as -1, the same as the result
    // for a type not handled here.
    case 8: return int32_t(prop.GetValueUInt());
    case 7: return prop.GetValueInt();
    default: return -1;
    }
}
