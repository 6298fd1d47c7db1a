#include "layoutmode/TextObjectUpdater.h"

#include "CoreText/CTFont.h"
#include "CoreText/CTLine.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutObjectText.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/TLayoutObjectAttrs.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTextSymbolAlgorithm.h"
#include "Trellis/TNTheme.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <cmath>

namespace {

using LO = Vireo::LayoutObject;
using S = Vireo::TNStyle;

constexpr double kLayoutLimit = 32000;
// The text sits one point inside the object on every side.
constexpr double kTextInset = 1;

// As the drawing finds it: the object's own style, then its named style,
// the text's component before the object's, then the theme's defaults.
const S::Value* StyleValue(const Vireo::TNLayout& layout, const LO& object, S::Property property)
{
    const Vireo::TNTheme& theme = layout.GetTheme();
    const S* named = theme.GetNamedStyle(object.GetStyle().styleName, object.GetKind());
    for (const S* style : { static_cast<const S*>(&object.GetStyle().local), named, &theme.GetKindStyle(object.GetKind()),
             &theme.GetKindStyle(0) })
        for (S::Component component : { S::kText, S::kSelf })
            if (const S::Value* value = style ? style->Get(component, S::kNormal, property) : nullptr)
                return value;
    return nullptr;
}

double Length(const S::Value* value, double otherwise)
{
    return value && std::holds_alternative<S::Length>(*value) ? std::get<S::Length>(*value).value : otherwise;
}

int Justification(const Vireo::TNLayout& layout, const LO& object)
{
    const S::Value* align = StyleValue(layout, object, S::kTextAlign);
    const std::string value = align && std::holds_alternative<std::string>(*align) ? std::get<std::string>(*align) : "";
    return value == "right" ? 3 : value == "center" ? 2 : 1;
}

Vireo::CoordRect ToCoord(const Vireo::XRect& r) { return { double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top) }; }

}

TextObjectUpdater::TextObjectUpdater(Vireo::TNLayout& layout, LO& object, const Vireo::TLayoutObjectAttrs* attrs)
    : m_layout(layout), m_object(object), m_attrs(attrs), m_start(ToCoord(object.GetBounds()))
{
    if (const auto* text = dynamic_cast<const Vireo::TextLayoutObject*>(&object))
        m_text = text->GetText();
    else if (const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(&object))
        m_text = button->GetLabel();
}

double TextObjectUpdater::MeasureText(size_t& lines, double& lineHeight, double wrapWidth) const
{
    const S::Value* family = StyleValue(m_layout, m_object, S::kFontFamily);
    const std::string name = family && std::holds_alternative<std::string>(*family) ? std::get<std::string>(*family) : "DejaVu Sans";
    const double size = Length(StyleValue(m_layout, m_object, S::kFontSize), 12);
    const S::Value* weight = StyleValue(m_layout, m_object, S::kFontWeight);
    const bool bold = weight && std::holds_alternative<std::string>(*weight) && std::get<std::string>(*weight) == "bold";
    auto font = CoreText::CTFont::Create(name, size > 0 ? size : 12, bold ? CoreText::kBoldTrait : 0);
    if (!font && bold)
        font = CoreText::CTFont::Create(name, size > 0 ? size : 12);
    lineHeight = font ? font->Ascent() + font->Descent() + font->Leading() : 0;
    CoreText::CTAttributes attributes { font, std::nullopt, std::nullopt, false };
    // Lines end at carriage returns.
    const std::u16string& text = m_text.str();
    const auto measure = [&](size_t from, size_t to) {
        const auto line = to > from ? CoreText::CTLine::Create(text.data() + from, to - from, attributes) : nullptr;
        return line ? line->GetTypographicWidth() : 0.0;
    };
    const bool wraps = wrapWidth > 0 && m_object.GetKind() == Vireo::LayoutObject::kText;
    double width = 0;
    lines = 0;
    for (size_t start = 0;; ++lines) {
        const size_t end = std::min(text.find(u'\r', start), text.size());
        // Each further line the words of this one need in the width.
        for (size_t from = start; wraps && from < end;) {
            size_t fits = std::min(text.find(u' ', from), end);
            for (size_t next = fits; next < end;) {
                const size_t word = std::min(text.find(u' ', next + 1), end);
                if (measure(from, word) > wrapWidth)
                    break;
                fits = next = word;
            }
            while (fits < end && text[fits] == u' ')
                ++fits;
            if (fits >= end)
                break;
            ++lines;
            from = fits;
        }
        width = std::max(width, measure(start, end));
        if (end >= text.size()) {
            ++lines;
            break;
        }
        start = end + 1;
    }
    return width;
}

double TextObjectUpdater::GetTextWidth() const
{
    size_t lines = 0;
    double lineHeight = 0;
    return MeasureText(lines, lineHeight);
}

int TextObjectUpdater::GetJustification() const { return Justification(m_layout, m_object); }

Vireo::CoordRect TextObjectUpdater::CalcBoundsOnly(bool expand, bool forceRotation, bool adjustForPadding) const
{
    const int16_t rotation = m_object.GetRotation();
    const bool upright = rotation == 900 || rotation == 2700;
    // Without expand, or at a fixed size, the extent along the text stays
    // and the text wraps in it.
    const bool keepsWidth = !expand || (TextFlags() & Vireo::ITextFlags::kFixedSize);
    const double kept = upright ? m_start.height : m_start.width;
    size_t lines = 0;
    double lineHeight = 0;
    const double width = MeasureText(lines, lineHeight, keepsWidth ? kept - 2 * kTextInset : 0);
    Vireo::CoordRect rect { m_start.left, m_start.top, width + 2 * kTextInset, lines * lineHeight + 2 * kTextInset };
    if (adjustForPadding)
        AdjustTextBoundsWithPaddingAndGlyph(m_object, true, rect);
    if (keepsWidth)
        rect.width = kept;
    if (forceRotation || upright || rotation == 1800) {
        if (upright)
            std::swap(rect.width, rect.height);
        PlaceRotated(rect, m_start, rotation, Justification(m_layout, m_object), m_layout.GetPartList().GetTotalHeight());
    }
    SnapOutward(rect);
    return rect;
}

void TextObjectUpdater::PlaceRotated(Vireo::CoordRect& r, const Vireo::CoordRect& s, int16_t rotation, int justification,
    double layoutHeight)
{
    const double middle = s.top + s.height / 2 - r.height / 2;
    switch (rotation) {
    case 900:
        r.left = s.left;
        r.top = justification == 3 ? s.top : justification == 2 ? middle : s.Bottom() - r.height;
        break;
    case 1800:
        if (justification == 3)
            r.left = s.left;
        else if (justification != 2)
            r.left = s.Right() - r.width;
        r.top = s.Bottom() - r.height;
        break;
    case 2700:
        r.left = s.Right() - r.width;
        r.top = justification == 3 ? s.Bottom() - r.height : justification == 2 ? middle : s.top;
        break;
    default:
        return;
    }
    // Inside the layout: the far edges first, then the near ones.
    if (r.Right() > kLayoutLimit)
        r.left -= r.Right() - kLayoutLimit;
    if (r.Right() < 0)
        r.left -= r.Right();
    if (r.Bottom() > layoutHeight)
        r.top -= r.Bottom() - layoutHeight;
    if (r.Bottom() < 0)
        r.top -= r.Bottom();
    r.left = std::clamp(r.left, 0.0, kLayoutLimit);
    r.top = std::clamp(r.top, 0.0, std::max(0.0, layoutHeight));
}

void TextObjectUpdater::SnapOutward(Vireo::CoordRect& r)
{
    const double right = std::ceil(r.Right()), bottom = std::ceil(r.Bottom());
    r.left = std::floor(r.left);
    r.top = std::floor(r.top);
    r.width = right - r.left;
    r.height = bottom - r.top;
}

void TextObjectUpdater::AdjustTextBoundsWithPaddingAndGlyph(const LO& object, bool grow, Vireo::CoordRect& rect)
{
    const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(&object);
    if (!button || (object.GetKind() != LO::kButton && object.GetKind() != LO::kPopoverButton))
        return;
    const S& style = object.GetStyle().local;
    const auto padding = [&style](S::Property p) { return Length(style.Get(S::kInnerBorder, S::kNormal, p), 0); };
    const double sign = grow ? 1 : -1;
    rect.height += sign * (padding(S::kPaddingTop) + padding(S::kPaddingBottom));
    rect.width += sign * (padding(S::kPaddingLeft) + padding(S::kPaddingRight));
    switch (button->GetIconPosition()) {
    case Vireo::ButtonLayoutObject::kIconLeft:
    case Vireo::ButtonLayoutObject::kIconRight:
        rect.width += sign * button->GetIconSize();
        break;
    case Vireo::ButtonLayoutObject::kIconAbove:
    case Vireo::ButtonLayoutObject::kIconBelow:
        rect.height += sign * button->GetIconSize();
        break;
    default:
        break;
    }
}

uint32_t TextObjectUpdater::TextFlags() const
{
    const auto* text = dynamic_cast<const Vireo::TextLayoutObject*>(&m_object);
    return text ? text->GetTextFlags() : 0;
}

void TextObjectUpdater::RecalcLockBoundsFlag()
{
    auto* text = dynamic_cast<Vireo::TextLayoutObject*>(&m_object);
    if (!text || (text->GetTextFlags() & Vireo::ITextFlags::kFixedSize))
        return;
    const bool margins = m_attrs && m_attrs->GetParaStyle().HasMargins();
    const bool upright = m_object.GetRotation() == 900 || m_object.GetRotation() == 2700;
    // A line wider than the room the object gives it wraps.
    const double room = (upright ? m_start.height : m_start.width) - 2 * kTextInset;
    if (margins || GetTextWidth() > room)
        text->SetTextFlags(text->GetTextFlags() | Vireo::ITextFlags::kFixedSize);
}

void TextObjectUpdater::RecalcBounds(bool expand, bool forceRotation, bool adjustForPadding)
{
    const Vireo::CoordRect r = CalcBoundsOnly(expand, forceRotation, adjustForPadding);
    const Vireo::XRect bounds { int16_t(r.top), int16_t(r.left), int16_t(r.Bottom()), int16_t(r.Right()) };
    if (m_object.GetKey() && m_layout.GetObjectStore().GetObject(m_object.GetKey()) == &m_object)
        m_layout.GetObjectStore().SetBounds(m_object.GetKey(), bounds);
    else
        m_object.SetBounds(bounds);
    // Measured against the width the text had: a text that grew to fit
    // does not wrap.
    if (!expand)
        RecalcLockBoundsFlag();
}

void TextObjectUpdater::SaveTextData()
{
    if (auto* text = dynamic_cast<Vireo::TextLayoutObject*>(&m_object))
        text->SetText(m_text);
    else if (auto* button = dynamic_cast<Vireo::ButtonLayoutObject*>(&m_object))
        button->SetLabel(m_text);
    if (m_object.GetKey() && m_layout.GetObjectStore().GetObject(m_object.GetKey()) == &m_object)
        m_layout.GetObjectStore().MarkChanged(m_object.GetKey(), Vireo::LayoutObjectStore::kChangedContent);
}

void LAY_ScanForSymbols(const Vireo::unistring& text, const Vireo::TLayoutObjectAttrs& selectionAttrs,
    uint32_t& textFlags, Vireo::TLayoutObjectAttrs& objectAttrs)
{
    if (!Vireo::TNTextSymbolAlgorithm::ContainsMergeFieldsOrSymbols(text)) {
        textFlags &= ~Vireo::ITextFlags::kExpanded;
        return;
    }
    if (!(textFlags & Vireo::ITextFlags::kExpanded)) {
        const Vireo::BaseExtendedAttrs& from = selectionAttrs.GetExtendedAttrs();
        Vireo::BaseExtendedAttrs& to = objectAttrs.GetExtendedAttrs();
        to.number = from.number;
        to.date = from.date;
        to.time = from.time;
    }
    textFlags |= Vireo::ITextFlags::kExpanded;
}
