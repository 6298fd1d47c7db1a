/*
 * Stores the tab settings of a tab control as attributes and works out where its tabs go. Label
 * widths are measured first, then turned into tab widths by the width kind, and finally placed by
 * the justification. Reading the attributes depends on their order, as the options must come
 * before the width.
 */
#include "Trellis/TabLayoutObject.h"

#include <algorithm>
#include <cmath>

namespace Vireo {

// The options are written even when they are 0 if there is a width. Otherwise SetKindAttribute
// would take that width for one without options and switch to the minimum width kind.
void TabLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("justification", LayoutAttr::FromInt(m_justification));
    a.emplace_back("defaultPanel", LayoutAttr::FromInt(m_defaultPanel));
    // Written before the width so that a reader sees the kind first.
    if (m_options || m_tabWidth)
        a.emplace_back("tabOptions", LayoutAttr::FromInt(m_options));
    a.emplace_back("minTabWidth", LayoutAttr::FromInt(m_tabWidth));
}

bool TabLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "justification") return LayoutAttr::ToIntOf(value, m_justification, 0, 255);
    if (name == "defaultPanel") return LayoutAttr::ToIntOf(value, m_defaultPanel, -32768, 32767);
    if (name == "tabOptions") {
        // Set before the value is converted, so options that are present but malformed still count
        // as read.
        m_optionsRead = true;
        return LayoutAttr::ToIntOf(value, m_options, 0, 65535);
    }
    if (name == "minTabWidth") {
        if (!LayoutAttr::ToIntOf(value, m_tabWidth, -32768, 32767))
            return false;
        // Files written before the width kinds held a minimum width only.
        if (!m_optionsRead && m_tabWidth > 0)
            SetWidthKind(kMinimumWidth);
        return true;
    }
    return false;
}

std::vector<TabLayoutObject::TabPosition> TabLayoutObject::LayoutPanels(const std::vector<const LayoutObject*>& panels,
    const IPanelTextMetric& metric, int padding) const
{
    // Fractions are rounded up so that a label fits, 41.2 giving 42. A null panel gets 0 instead
    // of being skipped, which keeps positions and panels at the same index.
    std::vector<int> widths;
    for (const LayoutObject* panel : panels)
        widths.push_back(panel ? int(std::ceil(metric.CalculateLabelWidth(*panel))) : 0);
    return LayoutPanels(widths, padding);
}

std::vector<TabLayoutObject::TabPosition> TabLayoutObject::LayoutPanels(const std::vector<int>& labelWidths, int padding) const
{
    std::vector<TabPosition> out;
    if (labelWidths.empty())
        return out;
    const int avail = std::max(0, GetBounds().Width());
    const int n = int(labelWidths.size());
    const int value = std::max<int>(0, m_tabWidth);
    const int pad = 2 * std::max(0, padding);
    int widest = 0;
    for (int w : labelWidths)
        widest = std::max(widest, std::max(0, w));
    std::vector<int> widths;
    int total = 0;
    for (int w : labelWidths) {
        // With a label of 40, a padding of 5 and a tab width of 60, the padded label is 50; label
        // plus margin then gives 110, minimum and fixed width give 60, and the default 50.
        const int label = std::max(0, w) + pad;
        switch (GetWidthKind()) {
        case kLabelPlusMargin: widths.push_back(label + value); break;
        case kWidestLabel: widths.push_back(widest + pad); break;
        case kMinimumWidth: widths.push_back(std::max(label, value)); break;
        case kFixedWidth: widths.push_back(value); break;
        default: widths.push_back(label); break;
        }
        total += widths.back();
    }
    // Tabs that don't fit are shared out whatever the justification. An available width of 100 for
    // three tabs gives 34, 33 and 33.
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
