/*
 * Translates the text properties of a layout object's style into the character and paragraph
 * styles used for setting text. Every property is looked up by precedence in the object's local
 * style and then in the theme's named style. A result carries a mask, and only properties that
 * were found and usable have their bit set. Apply later lays such a partial style over a plain
 * one, taking whatever the mask leaves out from the plain style.
 */
#include "DesignSurface/ObjectTextStyle.h"

#include "CoreText/SystemFontManager.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNTheme.h"
#include "text/XGraphicsTextStyle.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using S = Vireo::TNStyle;

// Returns the first value found, or null. The style is the outermost choice, then the state, then
// the component: a local value for the normal state therefore wins over a named one for the
// requested state. The first hit is final, so if callers cannot use its type the property stays
// unset and no further style is tried.
const S::Value* Own(const Vireo::LayoutObject& object, const Vireo::TNTheme& theme, S::State state, S::Property p)
{
    const S* named = theme.GetNamedStyle(object.GetStyle().styleName, object.GetKind());
    for (const S* s : { &object.GetStyle().local, named })
        for (S::State st : { state, S::kNormal })
            for (S::Component c : { S::kText, S::kSelf })
                if (const S::Value* v = s ? s->Get(c, st, p) : nullptr)
                    return v;
    return nullptr;
}

// Asked of the font configuration once per family name.
Vireo::SystemFontID KnownFamily(const std::string& family)
{
    // Failed lookups are remembered too, so a font installed later is not noticed while the
    // program runs. Entries are never removed.
    static std::map<std::string, Vireo::SystemFontID> known;
    const auto it = known.find(family);
    if (it != known.end())
        return it->second;
    return known[family] = Vireo::SystemFontManager::GetFontByName(family, 0);
}

// The faces an object's style gives: its weight and its slant.
constexpr uint16_t kStyleFaces = Vireo::BaseCharacterStyle::kBold | Vireo::BaseCharacterStyle::kItalic;

// Rounds to the nearest step, so 0.5 gives 128. The finite check comes first because clamp does
// not tame a NaN; NaN and both infinities become 0.
uint32_t Byte(float f) { return uint32_t(std::clamp(std::isfinite(f) ? f : 0.f, 0.f, 1.f) * 255.f + 0.5f); }

}

// Zero is the answer for a size that cannot be used; any other size is brought into the permitted
// range.
float ObjectTextStyle::UsableSize(double size)
{
    if (!std::isfinite(size) || size <= 0)
        return 0;
    return float(std::clamp(size, double(kMinimumSize), double(kMaximumSize)));
}

Vireo::BaseCharacterStyle ObjectTextStyle::CharacterStyleOf(const Vireo::LayoutObject& object,
    const Vireo::TNTheme& theme, S::State state)
{
    Vireo::BaseCharacterStyle style;
    // Starts with nothing claimed; each block below sets its bit only after it has a usable value.
    style.mask = 0;
    if (const S::Value* v = Own(object, theme, state, S::kFontFamily))
        if (const auto* family = std::get_if<std::string>(v); family && !family->empty())
            if (const Vireo::SystemFontID id = KnownFamily(*family);
                id != Vireo::SystemFontManager::kNoFont && id <= 0xFFFF) {
                // The character style holds a 16-bit font number, so a larger id was refused above
                // rather than cut down to a different font.
                style.font = uint16_t(id);
                style.mask |= Vireo::BaseCharacterStyle::kMaskFont;
            }
    if (const S::Value* v = Own(object, theme, state, S::kFontSize))
        if (const auto* size = std::get_if<S::Length>(v); size && size->unit == S::Length::kPoints)
            if (const float usable = UsableSize(size->value); usable > 0) {
                style.size = usable;
                style.mask |= Vireo::BaseCharacterStyle::kMaskSize;
            }
    // The weight and the slant make one face.
    if (const S::Value* v = Own(object, theme, state, S::kFontWeight))
        if (const auto* weight = std::get_if<std::string>(v)) {
            // Only the exact word "bold" makes bold. Any other weight still sets the mask, which
            // lets a style turn off the boldness of the plain text.
            style.face = *weight == "bold" ? Vireo::BaseCharacterStyle::kBold : 0;
            style.mask |= Vireo::BaseCharacterStyle::kMaskFace;
        }
    if (const S::Value* v = Own(object, theme, state, S::kFontStyle))
        if (const auto* slant = std::get_if<std::string>(v)) {
            // Added with |= to keep the bold bit the weight may have set just before.
            if (*slant == "italic" || *slant == "oblique")
                style.face |= Vireo::BaseCharacterStyle::kItalic;
            style.mask |= Vireo::BaseCharacterStyle::kMaskFace;
        }
    if (const S::Value* v = Own(object, theme, state, S::kTextColor))
        if (const auto* c = std::get_if<S::Color>(v); c && !c->none) {
            // Packed red first and alpha last: red 1, green 0.5, blue 0, alpha 1 gives 0xFF8000FF.
            // Apply unpacks in the same order.
            style.color = Byte(c->red) << 24 | Byte(c->green) << 16 | Byte(c->blue) << 8 | Byte(c->alpha);
            style.mask |= Vireo::BaseCharacterStyle::kMaskColor;
        }
    return style;
}

int32_t ObjectTextStyle::AlignmentOf(const Vireo::LayoutObject& object, const Vireo::TNTheme& theme, S::State state)
{
    const S::Value* v = Own(object, theme, state, S::kTextAlign);
    const auto* align = v ? std::get_if<std::string>(v) : nullptr;
    if (!align)
        return 0;
    // An unknown word gives 0, the same as having no alignment at all.
    return *align == "left" ? 1 : *align == "center" ? 2 : *align == "right" ? 3 : *align == "justify" ? 4 : 0;
}

namespace {

// A spacing of the style as the paragraph keeps it: points, or lines for a
// percentage of the line.
bool Spacing(const S::Value* v, bool zeroAllowed, double& value, Vireo::ParagraphStyle::SpaceUnits& units)
{
    // On failure the outputs are left as they were, so the caller must not set its mask bit.
    const auto* length = v ? std::get_if<S::Length>(v) : nullptr;
    if (!length || !std::isfinite(length->value) || length->value < 0 || (!zeroAllowed && length->value == 0))
        return false;
    if (length->unit == S::Length::kPercent) {
        // 120 percent becomes 1.2 lines; the cap of 10000 percent makes 100 lines the most.
        value = std::min(double(length->value), 10000.0) / 100;
        units = Vireo::ParagraphStyle::kLines;
    } else {
        value = std::min(double(length->value), double(ObjectTextStyle::kMaximumSize));
        units = Vireo::ParagraphStyle::kPoints;
    }
    return true;
}

}

Vireo::ParagraphStyle ObjectTextStyle::SpacingOf(const Vireo::LayoutObject& object, const Vireo::TNTheme& theme,
    S::State state)
{
    using P = Vireo::ParagraphStyle;
    P style;
    style.mask = 0;
    // A line height of zero would put all lines on top of each other, so it is refused, while zero
    // space before or after a paragraph is a valid wish.
    if (Spacing(Own(object, theme, state, S::kLineHeight), false, style.lineSpacing, style.lineSpacingUnits))
        style.mask |= P::kMaskLineSpacing;
    if (Spacing(Own(object, theme, state, S::kSpaceBefore), true, style.spaceBefore, style.spaceBeforeUnits))
        style.mask |= P::kMaskSpaceBefore;
    if (Spacing(Own(object, theme, state, S::kSpaceAfter), true, style.spaceAfter, style.spaceAfterUnits))
        style.mask |= P::kMaskSpaceAfter;
    return style;
}

// Looks only at the whole object in its normal state, so the shift does not vary with the state as
// the other properties do.
int16_t ObjectTextStyle::BaselineShiftOf(const Vireo::LayoutObject& object, const Vireo::TNTheme& theme)
{
    const S* named = theme.GetNamedStyle(object.GetStyle().styleName, object.GetKind());
    for (const S* s : { &object.GetStyle().local, named })
        if (const S::Value* v = s ? s->Get(S::kSelf, S::kNormal, S::kBaselineShift) : nullptr) {
            const auto* length = std::get_if<S::Length>(v);
            // A local value of the wrong kind ends the search with 0; the named style is not
            // consulted.
            if (!length || !std::isfinite(length->value))
                return 0;
            // Fractions are dropped toward zero, so -2.7 gives -2, and the clamp keeps the
            // conversion to 16 bits in range.
            return int16_t(std::clamp(std::trunc(double(length->value)), -32768.0, 32767.0));
        }
    return 0;
}

std::unique_ptr<IGraphicsTextStyle> ObjectTextStyle::Apply(const IGraphicsTextStyle& plain,
    const Vireo::BaseCharacterStyle& style)
{
    using B = Vireo::BaseCharacterStyle;
    igColor color = plain.GetColor();
    if (style.mask & B::kMaskColor) {
        const uint32_t c = style.color;
        color = { float(c >> 24) / 255.f, float((c >> 16) & 0xFF) / 255.f, float((c >> 8) & 0xFF) / 255.f,
            float(c & 0xFF) / 255.f };
    }
    uint16_t face = plain.GetSelectedFace();
    // Bold and italic are replaced as a pair, and the plain style's other face bits survive. A
    // style that gives only bold therefore also removes the plain text's italic.
    if (style.mask & B::kMaskFace)
        face = uint16_t((face & ~kStyleFaces) | (style.face & kStyleFaces));
    return std::make_unique<XGraphicsTextStyle>(style.mask & B::kMaskFont ? Vireo::SystemFontID(style.font) : plain.GetFontID(),
        style.mask & B::kMaskSize ? style.size : plain.GetPointSize(), face, color, plain.IsVertical());
}
