#pragma once

#include "Plinth/unistring.h"
#include "Trellis/ObjectStyle.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

namespace Vireo {

class TNTheme;

// The sub-objects of one style type, in the order the inspector lists
// them: the object itself first, then its parts (a field's drop-down
// button, a button's icon, a button bar's dividers and segments...).
// Each sub-object offers a set of states as bits: 0x1 normal, 0x2 hover,
// 0x4 pressed, 0x8 in focus, 0x10 a portal's rows, 0x20 its alternate
// rows, 0x40 checked (a portal's active row, the active tab or segment),
// 0x80 not active, 0x100 placeholder.
struct SubObjectTypes {
    enum StateBits : uint32_t {
        kNormalBit = 0x1, kHoverBit = 0x2, kPressedBit = 0x4, kFocusBit = 0x8, kRowBit = 0x10,
        kAlternateRowBit = 0x20, kCheckedBit = 0x40, kInactiveBit = 0x80, kPlaceholderBit = 0x100
    };
    // Pairs of an id and the text shown.
    using DisplayStrings = std::vector<std::pair<int32_t, unistring>>;

    // The sub-objects of the type; none for kUnknown and unknown types.
    explicit SubObjectTypes(uint8_t type);

    size_t GetCount() const { return m_entries.size(); }
    // Under the classic look the parts it draws in its own way (a
    // drop-down arrow) are left out; they come last in every list, so an
    // index means the same entry either way.
    DisplayStrings GetSubObjectDisplayStrings(bool classic) const;
    // The state bits the sub-object at the index offers; 0 past the list.
    uint32_t GetSubObjectStates(size_t index) const;
    // The states of the mask in the order shown; with anyState1 and
    // anyState64 (some object of a selection of several types has them)
    // normal and checked are offered too. The
    // type names the states that mean something of its own (a portal's
    // rows, an active tab or segment).
    static DisplayStrings GetSubObjectStatesDisplayStrings(uint32_t mask, bool anyState1, bool anyState64, uint8_t type);

    struct Entry {
        int32_t id;
        int16_t name; // string of list 329; 0: the type's own name
        uint32_t states;
        bool themedOnly;
    };

private:
    uint8_t m_type;
    std::span<const Entry> m_entries;
};

// The values a style shows once its theme is asked.
struct StyleObjectType {
    // The value an object of the kind shows: the style's own (the state's,
    // then the normal state's), its named style's for its type and then
    // for the stylable type, the theme's style of the stylable type, the
    // theme default. The type is the style's own where set, else the kind.
    // Null only when the theme has none.
    static const TNStyle::Value* GetEffectiveValue(const ObjectStyle& style, const TNTheme& theme, uint8_t kind,
        TNStyle::Component c, TNStyle::State s, TNStyle::Property p);
    // The effective value of the type asked for; none when it has another.
    template <typename T>
    static std::optional<T> GetEffective(const ObjectStyle& style, const TNTheme& theme, uint8_t kind,
        TNStyle::Component c, TNStyle::State s, TNStyle::Property p)
    {
        const TNStyle::Value* v = GetEffectiveValue(style, theme, kind, c, s, p);
        const T* typed = v ? std::get_if<T>(v) : nullptr;
        return typed ? std::optional<T>(*typed) : std::nullopt;
    }
};

}
