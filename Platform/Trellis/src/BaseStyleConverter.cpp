/*
 * Finds the value of a style property by asking a chain of styles from the most specific to the
 * most general, and hands it out as a concrete type. Resolve walks the chain for one property;
 * ResolveSide walks it for a property of one side together with the one for all sides. Both go
 * through Lookup, which settles component and state within a single style. The typed getters build
 * on Resolve and return a neutral value when there is no match.
 */
#include "Trellis/BaseStyleConverter.h"

namespace Vireo {

const TNStyle::Value* BaseStyleConverter::Lookup(const TNStyle& s, TNStyle::Property p) const
{
    // The current state wins over the normal state inside one style, so a normal value in a nearer
    // style still beats a state value in a farther one.
    if (const auto* v = s.Get(m_component, m_state, p))
        return v;
    return s.Get(m_component, TNStyle::kNormal, p);
}

const TNStyle::Value* BaseStyleConverter::Resolve(TNStyle::Property p) const
{
    if (const auto* v = Lookup(m_style.local, p))
        return v;
    if (const TNStyle* named = m_theme.GetNamedStyle(m_style.styleName, m_kind))
        if (const auto* v = Lookup(*named, p))
            return v;
    if (const TNStyle* control = m_controlType ? m_theme.FindKindStyle(m_controlType) : nullptr)
        if (const auto* v = Lookup(*control, p))
            return v;
    if (const auto* v = Lookup(m_theme.GetKindStyle(m_kind), p))
        return v;
    const TNStyle& def = m_theme.GetKindStyle(0);
    if (const auto* v = Lookup(def, p))
        return v;
    // Last resort: what the style of kind 0 holds for kSelf in the normal state, whatever
    // m_component and m_state are. Null if that is missing too.
    return def.Get(TNStyle::kSelf, TNStyle::kNormal, p);
}

const TNStyle::Value* BaseStyleConverter::ResolveSide(TNStyle::Property side, TNStyle::Property all) const
{
    // Each style is asked for both properties before the next one: a local value for all sides
    // beats a named style's value for this side.
    for (const TNStyle* s : { &m_style.local, m_theme.GetNamedStyle(m_style.styleName, m_kind),
             m_controlType ? m_theme.FindKindStyle(m_controlType) : nullptr, &m_theme.GetKindStyle(m_kind) }) {
        if (!s)
            continue;
        if (const auto* v = Lookup(*s, side))
            return v;
        if (const auto* v = Lookup(*s, all))
            return v;
    }
    if (const auto* v = Resolve(all))
        return v;
    return Resolve(side);
}

TNStyle::Color BaseStyleConverter::GetColor(TNStyle::Property p) const
{
    const auto* v = Resolve(p);
    // A value of another type gives null here, and so counts as not set.
    const auto* c = v ? std::get_if<TNStyle::Color>(v) : nullptr;
    return c ? *c : TNStyle::kNoColor;
}

TNStyle::Length BaseStyleConverter::GetLength(TNStyle::Property p) const
{
    const auto* v = Resolve(p);
    const auto* l = v ? std::get_if<TNStyle::Length>(v) : nullptr;
    return l ? *l : TNStyle::Length {};
}

TNStyle::Gradient BaseStyleConverter::GetGradient(TNStyle::Property p) const
{
    const auto* v = Resolve(p);
    const auto* g = v ? std::get_if<TNStyle::Gradient>(v) : nullptr;
    return g ? *g : TNStyle::Gradient {};
}

std::string BaseStyleConverter::GetText(TNStyle::Property p) const
{
    const auto* v = Resolve(p);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string();
}

TNStyle::Image BaseStyleConverter::GetImage(TNStyle::Property p) const
{
    const auto* v = Resolve(p);
    const auto* i = v ? std::get_if<TNStyle::Image>(v) : nullptr;
    return i ? *i : TNStyle::Image {};
}

}
