#include "Trellis/TNLayout.h"

namespace Vireo {

Error TNLayout::OnThemeChange(const std::string& name)
{
    auto theme = TNTheme::FindBuiltIn(name);
    if (!theme)
        return Error(1);
    m_theme = theme;
    m_themeName = name;
    for (size_t i = 0; i < m_objects.Count(); ++i)
        m_objects.MarkChanged(m_objects.GetObjectAt(i).GetKey(), LayoutObjectStore::kChangedStyle);
    return {};
}

uint8_t TNLayout::GetAllowedViews() const
{
    const uint32_t flags = GetEffectiveLayoutFlags();
    return uint8_t((flags & kNoFormView ? 0 : kFormView) | (flags & kNoListView ? 0 : kListView)
        | (flags & kNoTableView ? 0 : kTableView));
}

void TNLayout::SetAllowedViews(uint8_t views)
{
    views &= kFormView | kListView | kTableView;
    if (!m_printFlags && views == (kFormView | kListView | kTableView))
        return;
    uint32_t flags = GetEffectiveLayoutFlags() & ~uint32_t(kNoFormView | kNoListView | kNoTableView);
    if (!(views & kFormView))
        flags |= kNoFormView;
    if (!(views & kListView))
        flags |= kNoListView;
    if (!(views & kTableView))
        flags |= kNoTableView;
    m_printFlags = flags;
}

int16_t TNLayout::GetDefaultView() const
{
    const uint32_t flags = GetEffectiveLayoutFlags();
    return flags & kDefaultViewTable ? 2 : flags & kDefaultViewList ? 1 : 0;
}

bool TNLayout::SameAs(const TNLayout& o, uint32_t ignored) const
{
    return m_key == o.m_key && m_name == o.m_name && m_width == o.m_width && m_autoresize == o.m_autoresize
        && m_table == o.m_table && m_access == o.m_access && m_triggers == o.m_triggers
        && (GetEffectiveLayoutFlags() & ~ignored) == (o.GetEffectiveLayoutFlags() & ~ignored)
        && m_columns == o.m_columns && m_columnWidth == o.m_columnWidth && m_fixedMargins == o.m_fixedMargins
        && m_rowHeight == o.m_rowHeight && m_gridStyle == o.m_gridStyle && m_menuSetKey == o.m_menuSetKey
        && m_memberFlags == o.m_memberFlags && m_parts == o.m_parts
        && m_themeName == o.m_themeName && m_guides == o.m_guides && m_objects.SameAs(o.m_objects);
}

}
