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

bool TNLayout::SameAs(const TNLayout& o, uint32_t ignored) const
{
    return m_key == o.m_key && m_name == o.m_name && m_width == o.m_width && m_autoresize == o.m_autoresize
        && m_table == o.m_table && m_access == o.m_access && m_views == o.m_views
        && (m_printFlags & ~ignored) == (o.m_printFlags & ~ignored)
        && m_columns == o.m_columns && m_parts == o.m_parts
        && m_themeName == o.m_themeName && m_guides == o.m_guides && m_objects.SameAs(o.m_objects);
}

}
