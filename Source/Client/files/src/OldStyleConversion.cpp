/*
 * Turns the line, fill, border and text attributes of older layout objects into TNStyle
 * properties, each addressed by component and state. SetFromDrawStyle does most of the work for an
 * object's frame and fill. The functions for rounded corners and field borders read back the
 * effect and widths it stored, so they have to run after it. The last two functions carry over
 * text attributes, formats and conditional formats. Throughout, pattern 1 means transparent and 2
 * solid, while others need a patterned line code or a tiled image.
 */
#include "files/OldStyleConversion.h"

#include "files/PatternData.h"
#include "Stratum/HBAbstractKey.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TLayoutObjectAttrs.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vireo {

namespace {

using S = TNStyle;

// Border line codes.
constexpr int kNone = 1, kPatterned = 3, kPatternedFill = 4, kSolid = 5, kLighterInner = 9, kLighterOuter = 10;
constexpr float kEffectAmount = 0.4f;

struct Side {
    S::Property style, width, color;
};
constexpr Side kTop { S::kBorderTopStyle, S::kBorderTopWidth, S::kBorderTopColor };
constexpr Side kRight { S::kBorderRightStyle, S::kBorderRightWidth, S::kBorderRightColor };
constexpr Side kBottom { S::kBorderBottomStyle, S::kBorderBottomWidth, S::kBorderBottomColor };
constexpr Side kLeft { S::kBorderLeftStyle, S::kBorderLeftWidth, S::kBorderLeftColor };
constexpr Side kSides[] = { kTop, kRight, kBottom, kLeft };

S::Color ColorOf(const std::array<uint8_t, 4>& bytes, float alpha)
{
    return S::Color { bytes[0] / 255.f, bytes[1] / 255.f, bytes[2] / 255.f, alpha, false };
}

S::Length Pt(double v) { return S::Length { float(v), S::Length::kPoints }; }
std::string Code(int code) { return std::to_string(code); }
std::string Flag(bool on) { return on ? "true" : "false"; }

// Writes only when Get finds no value or a different one.
void SetIfDiffers(S& style, S::Component c, S::State s, S::Property p, S::Value v)
{
    const S::Value* current = style.Get(c, s, p);
    if (!current || !(*current == v))
        style.Set(c, s, p, std::move(v));
}

void SetBorders(S& style, S::Component c, S::State s, double width, const S::Color& color, int code)
{
    for (const Side& side : kSides) {
        style.Set(c, s, side.width, Pt(width));
        style.Set(c, s, side.color, color);
        style.Set(c, s, side.style, Code(code));
    }
}

// Null when the property is missing or holds something other than a colour. The pointer leads into
// the style's own value, so copy the colour before setting that property again.
const S::Color* ColorAt(const S& style, S::Component c, S::State s, S::Property p)
{
    const S::Value* v = style.Get(c, s, p);
    return v ? std::get_if<S::Color>(v) : nullptr;
}

// Rounding, not truncating, lets a byte survive the trip through ColorOf and back.
int Byte(float channel) { return int(std::lround(channel * 255)); }

// Compares as bytes, so tiny float differences do not cause a rewrite. A missing, empty or partly
// transparent colour counts as different.
bool SameOpaqueBytes(const S::Color* current, const S::Color& wanted)
{
    return current && !current->none && current->alpha == 1 && Byte(current->red) == Byte(wanted.red)
        && Byte(current->green) == Byte(wanted.green) && Byte(current->blue) == Byte(wanted.blue);
}

S::Color Halved(S::Color c)
{
    c.red /= 2;
    c.green /= 2;
    c.blue /= 2;
    return c;
}

bool IsWhite(const S::Color& c) { return !c.none && c.red == 1 && c.green == 1 && c.blue == 1; }

bool IsPortalRow(S::Component c) { return c == S::kPortalRow || c == S::kPortalRowAlternate; }

// Reads back the code that was stored as text, and only from the object's own normal state; a
// missing one counts as 0.
int Effect(const S& style)
{
    const S::Value* v = style.Get(S::kSelf, S::kNormal, S::kFillEffect);
    const auto* text = v ? std::get_if<std::string>(v) : nullptr;
    return text ? std::atoi(text->c_str()) : 0;
}

float LengthAt(const S& style, S::Component c, S::Property p)
{
    const S::Value* v = style.Get(c, S::kNormal, p);
    const auto* length = v ? std::get_if<S::Length>(v) : nullptr;
    return length ? length->value : 0;
}

}

// A positive amount moves each channel towards white, a negative one towards black: 0.5 becomes
// 0.7 with 0.4 and 0.3 with -0.4. Alpha is kept. Amounts from -1 to 1 keep channels within 0 to 1.
S::Color GetEffectColor(const S::Color& color, float amount)
{
    S::Color out = color;
    for (float* x : { &out.red, &out.green, &out.blue })
        *x = amount >= 0 ? *x + (1 - *x) * amount : *x * (1 + amount);
    return out;
}

void SetFromOldLineStyle(S& style, const Nova11::LineStyle& line, S::Component c, S::State s)
{
    if (line.pattern != 1 && line.pattern != 2)
        for (const Side& side : kSides)
            style.Set(S::kSelf, S::kNormal, side.style, Code(kPatternedFill));
    // A line of pattern 1 keeps its colour values but becomes fully transparent.
    const S::Color color = ColorOf(line.color, line.pattern == 1 ? 0 : 1);
    for (const Side& side : kSides) {
        style.Set(c, s, side.width, Pt(line.Width()));
        style.Set(c, s, side.color, color);
    }
}

// The baseline is kept as the bottom border of the given component. Pattern 2 gives code 5,
// pattern 1 gives code 1 with a transparent colour, and other patterns give code 3.
void SetTextBaselineFromOldLineStyle(S& style, const Nova11::LineStyle& line, S::Component c, S::State s)
{
    style.Set(c, s, kBottom.style, Code(line.pattern == 2 ? kSolid : line.pattern == 1 ? kNone : kPatterned));
    style.Set(c, s, kBottom.width, Pt(line.Width()));
    style.Set(c, s, kBottom.color, ColorOf(line.color, line.pattern == 1 ? 0 : 1));
}

void SetFromOldFillStyle(DBFileUser& user, ImageMemoryManager* images, S& style, const Nova11::FillStyle& fill,
    S::Component c, S::State s)
{
    // Stored even for a transparent fill, which otherwise leaves the background as it is.
    style.Set(c, s, S::kFillEffect, Code(fill.effect));
    if (fill.pattern == 1)
        return;
    // Set before a pattern image is tried, so the plain colour remains if none can be made.
    style.Set(c, s, S::kBackgroundColor, ColorOf(fill.color, 1));
    if (fill.pattern == 2)
        return;
    const S::Color* read = ColorAt(style, c, s, S::kBackgroundColor);
    // Copied because the background may be cleared below while the table background still needs
    // this colour.
    const S::Color back = read ? *read : ColorOf(fill.color, 1);
    const uint8_t r = uint8_t(Byte(back.red)), g = uint8_t(Byte(back.green)), b = uint8_t(Byte(back.blue));
    std::string key;
    if (images) {
        (void)CreatePatternImage(*images, fill.pattern, r, g, b, key);
    } else {
        HBAbstractKey stored;
        // A nonzero error leaves the key empty, and then no image is set.
        if (!CreatePatternImage(user, fill.pattern, r, g, b, stored))
            key = stored.InternalKeyToText().ToUTF8();
    }
    if (!key.empty()) {
        style.Set(c, s, S::kBackgroundImage, S::Image { key, S::Image::kTile });
        // Portal rows keep their colour beneath the image; other components give it up.
        if (!IsPortalRow(c))
            style.Set(c, s, S::kBackgroundColor, S::kNoColor);
    }
    if (!IsPortalRow(c))
        style.Set(c, s, S::kTableBackgroundColor, back);
}

// Sets only the bottom border of the row component.
void SetPortalRowBordersFromOldDrawStyle(S& style, const Nova11::DrawStyle& ds, S::Component c, S::State s)
{
    int code = ds.line.pattern == 2 ? kSolid : ds.line.pattern == 1 ? kNone : kPatterned;
    const double w = ds.line.Width();
    S::Color color = ColorOf(ds.line.color, 1);
    // A hidden line with a width becomes a solid border without colour, so a width of 2 still
    // takes 2 points.
    if (code == kNone && w > 0) {
        code = kSolid;
        color = S::kNoColor;
    }
    // Comes after the case above so that zero width ends with code 1 whatever the pattern.
    if (w == 0) {
        code = kNone;
        color = S::kNoColor;
    }
    SetIfDiffers(style, c, s, kBottom.width, Pt(w));
    SetIfDiffers(style, c, s, kBottom.color, color);
    SetIfDiffers(style, c, s, kBottom.style, Code(code));
}

// Settles background, line and effect first and writes the borders last, because the effect
// decides whether kSelf or kInnerBorder gets the old line. The object may be null; the field and
// portal cases then do not apply.
void SetFromDrawStyle(S& style, const Nova11::DrawStyle& ds, S::Component c, S::State s, const LayoutObject* object)
{
    const bool field = object && object->GetKind() == LayoutObject::kField;
    const bool portal = object && object->GetKind() == LayoutObject::kPortal;
    const auto* fieldObject = field ? dynamic_cast<const FieldLayoutObject*>(object) : nullptr;
    const bool display2 = fieldObject && fieldObject->GetDisplayType() == 2;
    // Converted objects are new: nothing needs writing over equal values.
    constexpr bool forced = false;
    const Nova11::LineStyle& line = ds.line;

    // 1. The background.
    S::Color fillColor = S::kNoColor;
    if (ds.fill.pattern == 1) {
        const S::Color* current = ColorAt(style, c, s, S::kBackgroundColor);
        if (forced || !current || !(*current == fillColor))
            style.Set(c, s, S::kBackgroundColor, fillColor);
    } else {
        fillColor = ColorOf(ds.fill.color, 1);
        if (!SameOpaqueBytes(ColorAt(style, c, s, S::kBackgroundColor), fillColor))
            style.Set(c, s, S::kBackgroundColor, fillColor);
    }

    // 2, 3. Width and line code.
    double w = line.Width();
    // A visible line of display type 2 is one point wide: a width of 4 becomes 1, while 0 stays 0.
    if (display2 && line.pattern != 1 && w != 0)
        w = 1;
    // Pattern 1 gives code 1, except for a field of zero width, which gets code 3. Pattern 2 gives
    // 5 and other patterns give 3.
    int code = line.pattern == 1 ? (w > 0 || !field ? kNone : kPatterned) : line.pattern == 2 ? kSolid : kPatterned;
    // Taken before the portal case below can raise w from 0 to 1.
    const bool visible = line.pattern != 1 && w > 0;

    // 4, 5. The line's colour.
    S::Color lineColor = ColorOf(line.color, 1);
    // A field's hidden line that has a width becomes a solid border in the fill colour: 2 points
    // around a red solid fill give a 2-point red border. A patterned fill has no single matching
    // colour, so its border gets none.
    if (line.pattern == 1 && code == kNone && w > 0 && field && !display2) {
        lineColor = ds.fill.pattern == 1 || ds.fill.pattern == 2 ? fillColor : S::kNoColor;
        code = kSolid;
    }
    if (portal) {
        if (w == 0) {
            lineColor.alpha = 0;
            w = 1;
            code = kSolid;
        } else if (code == kNone) {
            lineColor = S::kNoColor;
            code = w > 0 ? kSolid : kNone;
        }
    }

    // 6. The effect.
    int effect = 0;
    // Display type 2 ignores the stored effect and has 4 with a visible line, else 0. Other fields
    // keep their effect even on a transparent fill, where other objects lose it.
    if (display2)
        effect = line.pattern != 1 && w != 0 ? 4 : 0;
    else if (field)
        effect = ds.fill.effect;
    else
        effect = ds.fill.pattern == 1 ? 0 : ds.fill.effect;
    SetIfDiffers(style, c, s, S::kFillEffect, Code(effect));

    // 7, 8. Shadow, and which component takes the outer and the inner border.
    style.Set(c, s, S::kBoxShadow, S::FormatBoxShadows({ S::BoxShadow {} }));
    S::Color innerColor = fillColor;
    double innerWidth = w;
    int innerCode = kNone;
    S::Component outer = S::kSelf, inner = S::kInnerBorder;
    // Effects 1 and 2 add a second border in a lighter fill colour, and 4 adds a shadow. Other
    // codes are stored but draw nothing extra here.
    switch (effect) {
    case 1:
        innerColor = GetEffectColor(fillColor, kEffectAmount);
        innerCode = kLighterOuter;
        if (field || portal)
            std::swap(outer, inner);
        break;
    case 2:
        innerColor = GetEffectColor(fillColor, kEffectAmount);
        innerCode = kLighterInner;
        // After the swap the old line goes to kInnerBorder and the lighter border to kSelf. Effect
        // 2 swaps for all objects, effect 1 only for fields and portals.
        std::swap(outer, inner);
        // Keeps the lighter border visible when the old line has no width.
        if (w == 0)
            innerWidth = 1;
        break;
    case 4: {
        // Display type 2 takes its shadow from the line colour, halved unless it is white; other
        // objects halve the fill colour.
        const S::Color shadow = display2 ? (IsWhite(lineColor) ? lineColor : Halved(lineColor)) : Halved(fillColor);
        // The shadow is as long as the line is wide but at least 1 point: a width of 0 gives 1,
        // and 3 gives 3.
        const double length = std::max(1.0, w);
        // A field without a visible line gets neither shadow nor margins. Elsewhere the margins
        // equal the shadow's offset, which leaves room for it.
        if (!(field && !visible)) {
            S::BoxShadow box;
            box.offsetX = box.offsetY = Pt(length);
            box.color = shadow;
            style.Set(c, s, S::kBoxShadow, S::FormatBoxShadows({ box }));
            style.Set(c, s, S::kMarginRight, Pt(length));
            style.Set(c, s, S::kMarginBottom, Pt(length));
        }
        break;
    }
    default:
        break;
    }

    // 9. The borders.
    SetBorders(style, outer, s, w, lineColor, code);
    if (innerCode != kNone || forced)
        SetBorders(style, inner, s, innerWidth, innerColor, innerCode);
}

// The smaller side decides: 20 gives (20 - 4) / 4 = 4, 6 or less gives 0.5, and 36 or more gives
// 8, where the formula arrives as well.
double OldCornerRadius(double width, double height)
{
    const double r = std::min(width, height);
    return r >= 36 ? 8 : std::max((r - 4) / 4, 0.5);
}

void SetOldRoundedCorners(S& style, double width, double height)
{
    constexpr S::Property kCorners[] = { S::kBorderTopRightRadius, S::kBorderBottomRightRadius,
        S::kBorderBottomLeftRadius, S::kBorderTopLeftRadius };
    const double radius = OldCornerRadius(width, height);
    for (S::Property p : kCorners)
        style.Set(S::kSelf, S::kNormal, p, Pt(radius));
    // Only effects 1 and 2 have a second border whose corners need rounding.
    const int effect = Effect(style);
    if (effect != 1 && effect != 2)
        return;
    // The inner curve is smaller by the outer border's width: radius 4 and width 1 give 3. A
    // border wider than the radius gives square inner corners.
    const double inner = std::max(0.0, radius - LengthAt(style, S::kSelf, S::kBorderTopWidth));
    for (S::Property p : kCorners)
        style.Set(S::kInnerBorder, S::kNormal, p, Pt(inner));
}

void SetFieldBordersFromOld(S& style, uint8_t displayType, uint8_t borderFlags)
{
    // Finds the component that SetFromDrawStyle gave the field's line: effects 1 and 2 moved it to
    // kInnerBorder, while 0 and 4 left it on kSelf.
    const S::Component b = (Effect(style) & ~0x4) ? S::kInnerBorder : S::kSelf;
    // The field's top border also serves as the bottom border of kRepeatBorder. It is copied
    // before the loop at the end can set the top style to none.
    if (displayType == 2 || (borderFlags & 0x10)) {
        for (auto [from, to] : { std::pair { kTop.width, kBottom.width }, std::pair { kTop.color, kBottom.color },
                 std::pair { kTop.style, kBottom.style } })
            if (const S::Value* v = style.Get(b, S::kNormal, from))
                style.Set(S::kRepeatBorder, S::kNormal, to, *v);
        SetIfDiffers(style, S::kSelf, S::kNormal, S::kBordersBetweenReps, Flag(true));
    }
    SetIfDiffers(style, S::kSelf, S::kNormal, S::kBorderBaselineEnabled, Flag((borderFlags & 0x40) && displayType != 2));
    // Display type 2 keeps its four sides whatever the flags say.
    if (displayType == 2)
        return;
    // Each bit stands for a side that is drawn, so a clear bit removes one: 0x05 keeps top and
    // bottom and gives left and right code 1. Width and colour stay set.
    for (auto [bit, side] : { std::pair { 0x01, kTop }, std::pair { 0x02, kLeft }, std::pair { 0x04, kBottom },
             std::pair { 0x08, kRight } })
        if (!(borderFlags & bit))
            style.Set(b, S::kNormal, side.style, Code(kNone));
}

void SetTextFlagsFromOldObjectFlags(S& style, uint32_t objectFlags)
{
    // The middle bit wins when both are set; with neither, the text is aligned to the top.
    const int vertical = (objectFlags & 0x01000000) ? S::kAlignMiddle : (objectFlags & 0x02000000) ? S::kAlignBottom
                                                                                                  : S::kAlignTop;
    if (style.GetTextVerticalAlign(S::kSelf, S::kNormal) != vertical)
        style.SetTextVerticalAlign(S::kSelf, S::kNormal, vertical);
    SetIfDiffers(style, S::kSelf, S::kNormal, S::kTategaki, Flag(objectFlags & 0x8));
}

namespace {

BaseCharacterStyle::Color ColorWord(const std::array<uint8_t, 4>& rgb)
{
    // Red goes into the highest byte and full alpha into the lowest: 12 34 56 gives 0x123456FF.
    // The fourth stored byte is ignored.
    return BaseCharacterStyle::Color(rgb[0]) << 24 | BaseCharacterStyle::Color(rgb[1]) << 16
        | BaseCharacterStyle::Color(rgb[2]) << 8 | 0xFF;
}

TNumericStyle NewNumber(const Nova11::TNumericStyle& o)
{
    TNumericStyle n;
    n.flags = o.flags;
    n.charStyle = o.characterStyle;
    n.negativeStyle = o.negativeStyle;
    n.currency = o.currency;
    n.thousandsSeparator = o.thousandsSeparator;
    n.decimalPoint = o.decimalPoint;
    n.negativeColor = ColorWord(o.negativeColor);
    n.decimalDigits = o.decimalDigits;
    n.trueText = o.trueText;
    n.falseText = o.falseText;
    return n;
}

TDateStyle NewDate(const Nova11::TDateStyle& o)
{
    TDateStyle d;
    d.formatType = o.formatType;
    d.charStyle = o.characterStyle;
    d.monthStyle = o.monthStyle;
    d.dayStyle = o.dayStyle;
    d.separator = char16_t(o.separatorSetting);
    // An element beyond the last known one becomes kNone. The sign is tested first, because the
    // cast would hide it.
    for (size_t i = 0; i < 4; ++i)
        d.elements[i] = o.elements[i] >= 0 && uint32_t(o.elements[i]) <= TDateStyle::kLastElement
            ? uint32_t(o.elements[i]) : TDateStyle::kNone;
    for (size_t i = 0; i < 5; ++i)
        d.separators[i] = o.separators[i];
    return d;
}

TTimeStyle NewTime(const Nova11::TTimeStyle& o)
{
    TTimeStyle t;
    t.flags = o.flags;
    t.charStyle = o.characterStyle;
    t.hourStyle = o.hourStyle;
    t.minSecStyle = o.minuteSecondStyle;
    t.separator = o.separator;
    t.amText = o.amText;
    t.pmText = o.pmText;
    t.suffix24 = o.twentyFourHourText;
    return t;
}

}

// Formats are copied only if the old record had them; otherwise those in out stay as they are.
void ConvertOldTLayoutObjectAttrs(uint8_t kind, const Nova11::TLayoutObjectAttrs& old, TLayoutObjectAttrs& out)
{
    constexpr uint16_t kTextMask = 0x7FB7, kParaMask = 0x07BF;
    out.SetLineHeight(old.value);
    if (old.hasFormats) {
        BaseExtendedAttrs& formats = out.GetExtendedAttrs();
        formats.number = NewNumber(old.number);
        formats.date = NewDate(old.date);
        formats.time = NewTime(old.time);
    }
    CharacterStyle text = old.text;
    // Replaces the mask that was read, so a fixed set of attributes is applied whatever the record
    // marked.
    text.mask = kTextMask & CharacterStyle::kMaskAll;
    out.SetTextStyle(text, S::kNormal, true);
    ParagraphStyle para = old.para;
    para.mask = kParaMask & ParagraphStyle::kMaskAll;
    out.SetParaStyle(para, S::kNormal);
    // The members used below are read from the record only for fields.
    if (kind != LayoutObject::kField)
        return;
    out.SetPictFormat(old.pictFormat);
    // The same bit makes SetFieldBordersFromOld enable the baseline, so a line is set only where
    // it can show.
    if (old.borderFlags & 0x40)
        SetTextBaselineFromOldLineStyle(out.GetObjectStyle().local, old.baseline, S::kBaseline, S::kNormal);
}

// Carries over just the first condition text and the text colour. On false, out is unchanged.
bool ConvertOldCFCondition(const Nova11::CFCondition& old, ConditionalFormat& out)
{
    constexpr uint16_t kSetsTextColor = 0x0002;
    // A stored record keeps no condition text, and a format without one
    // cannot be stored.
    if (!(old.flags & kSetsTextColor) || old.texts[0].empty())
        return false;
    out.condition = unistring(old.texts[0]);
    out.color = old.text.color;
    return true;
}

}
