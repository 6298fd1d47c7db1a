#pragma once

#include "layoutmode/PropBase.h"

#include <cstdint>

// Translates between the stored encodings of some inspector properties
// (bit sets, unit codes, enumerations with gaps) and the item index of
// the pop-up or radio group that shows them. A property without a
// translation passes its value through.
class PropUIAdp {
public:
    PropUIAdp() = delete;

    static uint8_t ConvertToUChar(const PropBase& prop);
    // An index without a stored value changes nothing.
    static void SetUChar(PropBase& prop, uint8_t index);
    static uint16_t ConvertToUShort(const PropBase& prop);
    static void SetUShort(PropBase& prop, uint16_t index);
    // Both components, in points; only a coordinate property takes it.
    static void SetCoord(PropBase& prop, double value);

    // The position in the selection's pair list of that name of the pair
    // holding the property's value, or -1.
    static int32_t GetIndexUsingUnistringKeyVector(const PropBase& prop, const Vireo::unistring& listName);
    static bool IsDateElementProperty(const PropBase& prop);
    // The value of an integer property of up to 32 bits; -1 for the other types.
    static int32_t GetValueAsInt(const PropBase& prop);
};
