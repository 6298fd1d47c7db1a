/*
 * Keeps a panel's label either as plain text or as a formula and converts between the two.
 * GetPanelCalcText shows plain text as a quoted literal, and SetPanelCalcText turns a formula that
 * is just one literal back into plain text.
 */
#include "Trellis/PanelLayoutObject.h"

namespace Vireo {

namespace {

bool IsQuote(char16_t c) { return c == u'"' || c == u'\u201C' || c == u'\u201D'; }
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

}

// A line break becomes a bare pilcrow, while a pilcrow in the text gets a backslash, so
// UnquoteText can tell them apart.
unistring PanelLayoutObject::QuoteText(const unistring& text)
{
    unistring out = u"\"";
    for (char16_t c : text) {
        if (IsQuote(c) || c == u'\\' || c == u'\u00B6')
            out.push_back(u'\\');
        out.push_back(c == u'\r' ? u'\u00B6' : c);
    }
    out.push_back(u'"');
    return out;
}

// Succeeds only if the whole formula is one literal. In "a" & "b" the second quote is not the last
// character, so it fails and text stays untouched.
bool PanelLayoutObject::UnquoteText(const unistring& calc, unistring& text)
{
    size_t i = 0, n = calc.size();
    while (i < n && IsSpace(calc[i]))
        ++i;
    while (n > i && IsSpace(calc[n - 1]))
        --n;
    if (n - i < 2 || !IsQuote(calc[i]))
        return false;
    unistring out;
    for (++i; i < n; ++i) {
        const char16_t c = calc[i];
        // An escaped character is taken as it stands, so an escaped quote does not close the
        // literal.
        if (c == u'\\' && i + 1 < n) {
            out.push_back(calc[++i]);
            continue;
        }
        if (IsQuote(c)) {
            // The closing quote must end the formula.
            if (i + 1 != n)
                return false;
            text = std::move(out);
            return true;
        }
        out.push_back(c == u'\u00B6' ? u'\r' : c);
    }
    return false;
}

unistring PanelLayoutObject::GetPanelCalcText() const
{
    return m_labelCalc.empty() ? QuoteText(m_label) : m_labelCalc;
}

void PanelLayoutObject::SetPanelCalcText(const unistring& calc)
{
    unistring text;
    if (UnquoteText(calc, text)) {
        SetLabel(std::move(text));
        return;
    }
    m_label.clear();
    m_labelCalc = calc;
}

void PanelLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("label", LayoutAttr::FromText(m_label));
    if (!m_labelCalc.empty())
        a.emplace_back("labelCalc", LayoutAttr::FromText(m_labelCalc));
}

bool PanelLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "label") { m_label = LayoutAttr::ToText(value); return true; }
    if (name == "labelCalc") { m_labelCalc = LayoutAttr::ToText(value); return true; }
    return false;
}

}
