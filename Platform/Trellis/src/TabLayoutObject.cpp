#include "Trellis/TabLayoutObject.h"

#include <algorithm>

namespace Vireo {

void TabLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("justification", LayoutAttr::FromInt(m_justification));
    a.emplace_back("defaultPanel", LayoutAttr::FromInt(m_defaultPanel));
    a.emplace_back("minTabWidth", LayoutAttr::FromInt(m_minTabWidth));
}

bool TabLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "justification") return LayoutAttr::ToIntOf(value, m_justification, 0, 255);
    if (name == "defaultPanel") return LayoutAttr::ToIntOf(value, m_defaultPanel, -32768, 32767);
    if (name == "minTabWidth") return LayoutAttr::ToIntOf(value, m_minTabWidth, -32768, 32767);
    return false;
}

std::vector<TabLayoutObject::TabPosition> TabLayoutObject::LayoutPanels(const std::vector<int>& labelWidths, int padding) const
{
    std::vector<TabPosition> out;
    if (labelWidths.empty())
        return out;
    const int avail = std::max(0, GetBounds().Width());
    const int n = int(labelWidths.size());
    std::vector<int> widths;
    int total = 0;
    for (int w : labelWidths) {
        widths.push_back(std::max<int>(std::max(0, w) + 2 * std::max(0, padding), m_minTabWidth));
        total += widths.back();
    }
    if (m_justification == kFull || total > avail) {
        // Shared evenly, the remainder going to the first tabs.
        for (int i = 0; i < n; ++i)
            widths[i] = avail / n + (i < avail % n ? 1 : 0);
        total = avail;
    }
    int left = 0;
    if (m_justification == kCenter)
        left = (avail - total) / 2;
    else if (m_justification == kRight)
        left = avail - total;
    for (int w : widths) {
        out.push_back({ left, w });
        left += w;
    }
    return out;
}

}
