/*
 * Keeps a text object's text, paragraph style and flags, and turns them into named attributes and
 * back. GetKindAttributes writes the paragraph style as one line through Encode, and
 * SetKindAttribute reads it through Decode, so the two must agree on the number and order of
 * fields. SetParagraphStyle drops the alignment before storing, and the line has no field for it.
 */
#include "Trellis/TextLayoutObject.h"

#include "SplitText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Vireo {

namespace {

using P = ParagraphStyle;

constexpr uint16_t kStoredMask = P::kMaskAll & ~uint16_t(P::kMaskAlignment);
constexpr size_t kMaxTabs = 100;
constexpr double kMaxLength = 32000;

std::string Number(double v)
{
    // Seventeen significant digits bring the same double back when read. The longest result, a
    // negative number with a three-digit exponent, is 24 characters and fits with its end mark.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

bool ToNumber(std::string_view s, double& out)
{
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The number must fill the whole text, so "12pt" is refused. from_chars also takes "inf" and
    // "nan", hence the test for a finite value.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out) && std::fabs(out) <= kMaxLength;
}

template <typename E> bool ToEnum(std::string_view s, E& out, long long hi)
{
    // The stored number is the enum's own value, so renumbering the enumerators would change the
    // meaning of lines already written.
    return LayoutAttr::ToIntOf(s, out, 0, hi);
}

// mask;left;first;right;spacing;units;before;units;after;units;direction;tabs
// with each tab as position,alignment,fill,character and tabs split by "|".
std::string Encode(const P& p)
{
    // Eleven semicolons are written in every case; with no tabs the line ends in one, and the
    // twelfth field is empty.
    std::string s = LayoutAttr::FromInt(p.mask) + ";" + Number(p.leftMargin) + ";" + Number(p.firstIndent) + ";"
        + Number(p.rightMargin) + ";" + Number(p.lineSpacing) + ";" + LayoutAttr::FromInt(p.lineSpacingUnits) + ";"
        + Number(p.spaceBefore) + ";" + LayoutAttr::FromInt(p.spaceBeforeUnits) + ";" + Number(p.spaceAfter) + ";"
        + LayoutAttr::FromInt(p.spaceAfterUnits) + ";" + LayoutAttr::FromInt(p.direction) + ";";
    // Two tabs at 72 and 144 with alignment 1 and zeros for the rest give 72,1,0,0|144,1,0,0.
    for (size_t i = 0; i < p.tabs.size(); ++i) {
        const P::TabInfo& tab = p.tabs[i];
        s += (i ? "|" : "") + Number(tab.position) + "," + LayoutAttr::FromInt(tab.alignment) + ","
            + LayoutAttr::FromInt(tab.fill) + "," + LayoutAttr::FromInt(tab.alignChar);
    }
    return s;
}

bool Decode(std::string_view s, P& p)
{
    const std::vector<std::string_view> f = SplitText(s, ';');
    if (f.size() != 12)
        return false;
    // Fields go into a fresh style that reaches p only after the last check, so a line that fails
    // halfway changes nothing for the caller.
    P out;
    if (!LayoutAttr::ToIntOf(f[0], out.mask, 0, kStoredMask) || !ToNumber(f[1], out.leftMargin)
        || !ToNumber(f[2], out.firstIndent) || !ToNumber(f[3], out.rightMargin) || !ToNumber(f[4], out.lineSpacing)
        || !ToEnum(f[5], out.lineSpacingUnits, P::kInches) || !ToNumber(f[6], out.spaceBefore)
        || !ToEnum(f[7], out.spaceBeforeUnits, P::kInches) || !ToNumber(f[8], out.spaceAfter)
        || !ToEnum(f[9], out.spaceAfterUnits, P::kInches) || !ToEnum(f[10], out.direction, P::kRightToLeft))
        return false;
    if (!f[11].empty()) {
        const std::vector<std::string_view> tabs = SplitText(f[11], '|');
        if (tabs.size() > kMaxTabs)
            return false;
        for (std::string_view text : tabs) {
            const std::vector<std::string_view> t = SplitText(text, ',');
            P::TabInfo tab;
            // A tab's alignment starts at 1, unlike the enums above, which accept 0.
            if (t.size() != 4 || !ToNumber(t[0], tab.position) || !LayoutAttr::ToIntOf(t[1], tab.alignment, 1, 4)
                || !LayoutAttr::ToIntOf(t[2], tab.fill, 0, 0xFFFF) || !LayoutAttr::ToIntOf(t[3], tab.alignChar, 0, 0xFFFF))
                return false;
            out.tabs.push_back(tab);
        }
    }
    p = out;
    return true;
}

}

void TextLayoutObject::SetParagraphStyle(const ParagraphStyle& style)
{
    m_paragraph = style;
    m_paragraph.mask &= kStoredMask;
    m_paragraph.justification = ParagraphStyle {}.justification;
}

void TextLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("text", LayoutAttr::FromText(m_text));
    // The mask decides whether there is anything to write: with no bit set the whole style is left
    // out, whatever its margins or tabs hold.
    if (m_paragraph.mask)
        a.emplace_back("paragraph", Encode(m_paragraph));
    if (m_textFlags)
        a.emplace_back("textFlags", LayoutAttr::FromInt(m_textFlags));
}

bool TextLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "text") { m_text = LayoutAttr::ToText(value); return true; }
    // A damaged record is refused; the object keeps what it had.
    if (name == "paragraph")
        return Decode(value, m_paragraph);
    // The limit is the largest unsigned 32-bit value, so every flag bit can be read back.
    if (name == "textFlags") return LayoutAttr::ToIntOf(value, m_textFlags, 0, 4294967295LL);
    return false;
}

}
