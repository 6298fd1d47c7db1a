#pragma once

#include "Trellis/ObjectStyle.h"
#include "Trellis/TNTheme.h"

namespace Vireo {

// Reads one resolved property of a style for a component and a state. The
// lookup runs: the object's own values (state, then normal), its named
// theme style, the theme's style of the object's kind, the theme default.
class BaseStyleConverter {
public:
    BaseStyleConverter(const ObjectStyle& style, const TNTheme& theme, uint8_t kind, TNStyle::Component component,
        TNStyle::State state, uint8_t controlType = 0)
        : m_style(style), m_theme(theme), m_kind(kind), m_component(component), m_state(state),
          m_controlType(controlType) {}

    const TNStyle::Value* Resolve(TNStyle::Property p) const;
    // A side's or corner's own value where the lookup meets it before the
    // value for every side (all); the theme default's own side values
    // count only when it does not set all.
    const TNStyle::Value* ResolveSide(TNStyle::Property side, TNStyle::Property all) const;
    TNStyle::Color GetColor(TNStyle::Property p) const;
    TNStyle::Length GetLength(TNStyle::Property p) const;
    // The gradient of the background; empty stops when there is none.
    TNStyle::Gradient GetGradient(TNStyle::Property p) const;
    std::string GetText(TNStyle::Property p) const;
    // An image with an empty name when there is none.
    TNStyle::Image GetImage(TNStyle::Property p) const;

private:
    const TNStyle::Value* Lookup(const TNStyle& s, TNStyle::Property p) const;

    const ObjectStyle& m_style;
    const TNTheme& m_theme;
    uint8_t m_kind;
    TNStyle::Component m_component;
    TNStyle::State m_state;
    // A field's control style type (TNStyle::kFieldEditBox…): the theme's
    // style of that type comes before the kind's.
    uint8_t m_controlType;
};

}
