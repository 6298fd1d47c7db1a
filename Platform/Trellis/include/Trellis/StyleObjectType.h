#pragma once

#include "Trellis/ObjectStyle.h"

#include <cstdint>
#include <optional>
#include <variant>

namespace Vireo {

class TNTheme;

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
