/*
 * Reads and changes the style properties of one component in one state of the style being edited.
 * Reads go through Get, which asks the theme converter when a theme is present and otherwise looks
 * at the local values alone. The typed getters wrap Get and give a neutral value when the property
 * is missing or holds another type. Borders and corners are written side by side through Set,
 * while reads fall back from a side to the property for all sides.
 */
#include "layoutmode/StyleEdit.h"

#include "Trellis/BaseStyleConverter.h"
#include "Trellis/TNTheme.h"

#include <cstdlib>

namespace {

using S = Vireo::TNStyle;

// The property that sets every side of a side's or corner's property.
S::Property AllSidesOf(S::Property p)
{
    // A side's line style falls back to the width for all sides, so a request for a style can come
    // back as a length; GetSideStyle tells the two apart by type. A property without sides returns
    // itself, which Get uses as its test for a plain lookup.
    switch (p) {
    case S::kBorderTopStyle:
    case S::kBorderRightStyle:
    case S::kBorderBottomStyle:
    case S::kBorderLeftStyle:
    case S::kBorderTopWidth:
    case S::kBorderRightWidth:
    case S::kBorderBottomWidth:
    case S::kBorderLeftWidth: return S::kBorderWidth;
    case S::kBorderTopColor:
    case S::kBorderRightColor:
    case S::kBorderBottomColor:
    case S::kBorderLeftColor: return S::kBorderColor;
    case S::kBorderTopLeftRadius:
    case S::kBorderTopRightRadius:
    case S::kBorderBottomRightRadius:
    case S::kBorderBottomLeftRadius: return S::kBorderRadius;
    default: return p;
    }
}

constexpr int kNoBorder = 1, kSolid = 5;

}

const S::Value* StyleEdit::Get(S::Component c, S::State s, S::Property p) const
{
    if (!m_theme) {
        if (const S::Value* v = m_style.local.Get(c, s, p))
            return v;
        // With kBorderTopColor unset, for example, the answer is the local kBorderColor. A
        // property without sides is simply looked up again and stays null.
        return m_style.local.Get(c, s, AllSidesOf(p));
    }
    const Vireo::BaseStyleConverter reader(m_style, *m_theme, m_kind, c, s,
        S::IsFieldType(m_style.objectType) ? m_style.objectType : 0);
    const S::Property all = AllSidesOf(p);
    return all == p ? reader.Resolve(p) : reader.ResolveSide(p, all);
}

S::Color StyleEdit::GetColor(S::Component c, S::State s, S::Property p) const
{
    const S::Value* v = Get(c, s, p);
    const auto* color = v ? std::get_if<S::Color>(v) : nullptr;
    return color ? *color : S::kNoColor;
}

S::Length StyleEdit::GetLength(S::Component c, S::State s, S::Property p) const
{
    const S::Value* v = Get(c, s, p);
    const auto* length = v ? std::get_if<S::Length>(v) : nullptr;
    return length ? *length : S::Length {};
}

std::string StyleEdit::GetText(S::Component c, S::State s, S::Property p) const
{
    const S::Value* v = Get(c, s, p);
    const auto* text = v ? std::get_if<std::string>(v) : nullptr;
    return text ? *text : std::string();
}

int StyleEdit::GetSideStyle(S::Component c, S::State s, S::Property side) const
{
    const S::Value* v = Get(c, s, side);
    // Only text is a style code: "5" gives 5. A length found through the fallback is not text, so
    // the style is then worked out from width and colour.
    if (const auto* code = v ? std::get_if<std::string>(v) : nullptr)
        return std::atoi(code->c_str());
    // Where only a line for every side is set, a drawn one is solid.
    const S::Property width = side == S::kBorderTopStyle ? S::kBorderTopWidth
        : side == S::kBorderRightStyle                  ? S::kBorderRightWidth
        : side == S::kBorderBottomStyle                 ? S::kBorderBottomWidth
                                                        : S::kBorderLeftWidth;
    const S::Property color = side == S::kBorderTopStyle ? S::kBorderTopColor
        : side == S::kBorderRightStyle                  ? S::kBorderRightColor
        : side == S::kBorderBottomStyle                 ? S::kBorderBottomColor
                                                        : S::kBorderLeftColor;
    // A width of 1 with a colour present gives kSolid; a width of 0, or no colour, gives
    // kNoBorder.
    return GetLength(c, s, width).value > 0 && !GetColor(c, s, color).none ? kSolid : kNoBorder;
}

void StyleEdit::SetAllBorderStyles(S::Component c, S::State s, int style)
{
    for (S::Property p : { S::kBorderTopStyle, S::kBorderRightStyle, S::kBorderLeftStyle, S::kBorderBottomStyle })
        Set(c, s, p, StyleCode(style));
}

void StyleEdit::SetAllBorderWidths(S::Component c, S::State s, const S::Length& width)
{
    for (S::Property p : { S::kBorderLeftWidth, S::kBorderTopWidth, S::kBorderRightWidth, S::kBorderBottomWidth })
        Set(c, s, p, width);
}

void StyleEdit::SetAllBorderColors(S::Component c, S::State s, const S::Color& color)
{
    for (S::Property p : { S::kBorderLeftColor, S::kBorderTopColor, S::kBorderRightColor, S::kBorderBottomColor })
        Set(c, s, p, color);
}

// Changes just the corners that are already rounded, or all four when none is. With both top
// corners at 4 and the bottom ones at 0, a radius of 8 sets the top pair alone. All corners are
// read before the first is written, since the choice depends on the whole set.
void StyleEdit::SetAllCornerRadii(S::Component c, S::State s, const S::Length& radius)
{
    constexpr S::Property kCorners[] = { S::kBorderTopRightRadius, S::kBorderBottomRightRadius, S::kBorderTopLeftRadius,
        S::kBorderBottomLeftRadius };
    bool rounded[4] = {};
    bool any = false;
    // The assignment stands left of the || so that it runs for each corner; the other way round,
    // the first rounded corner would stop the rest from being recorded.
    for (size_t i = 0; i < 4; ++i)
        any = (rounded[i] = GetLength(c, s, kCorners[i]).value != 0) || any;
    for (size_t i = 0; i < 4; ++i)
        if (!any || rounded[i])
            Set(c, s, kCorners[i], radius);
}

// The first side with a line decides, in the order left, top, right, bottom. With no line at all
// the answer is kSolid, so a caller can't learn from it that there is no border.
int StyleEdit::GetBorderStyle(S::Component c, S::State s) const
{
    for (S::Property p : { S::kBorderLeftStyle, S::kBorderTopStyle, S::kBorderRightStyle, S::kBorderBottomStyle })
        if (const int style = GetSideStyle(c, s, p); style != kNoBorder)
            return style;
    return kSolid;
}

// Through found, which may be null, the caller learns whether the shadow is a stored one or the
// default made below.
S::BoxShadow StyleEdit::FirstShadow(S::Component c, S::State s, S::Property p, bool* found) const
{
    const std::vector<S::BoxShadow> shadows = S::ParseBoxShadows(GetText(c, s, p));
    if (found)
        *found = !shadows.empty();
    if (!shadows.empty())
        return shadows.front();
    // A new shadow: two points down and right, half-opaque black.
    S::BoxShadow shadow;
    shadow.offsetX = shadow.offsetY = S::Length { 2, S::Length::kPoints };
    shadow.blur = S::Length { 2, S::Length::kPoints };
    shadow.color = S::Color { 0, 0, 0, 0.5f, false };
    return shadow;
}

// Replaces the whole list, so further shadows stored in the property are dropped. A null shadow
// writes an empty list.
void StyleEdit::SetShadow(S::Component c, S::State s, S::Property p, const S::BoxShadow* shadow)
{
    Set(c, s, p, S::FormatBoxShadows(shadow ? std::vector<S::BoxShadow> { *shadow } : std::vector<S::BoxShadow> {}));
}
