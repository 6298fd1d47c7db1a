/*
 * Keeps a layout's size, view settings and theme, most of the work being how the theme is put
 * together. Three layers make up the styles in use: the built-in base, the styles stored with the
 * theme, and the layout's own unsaved changes. Replacing a layer ends in RebuildTheme, which
 * computes the effective theme anew for the style lookups. Saving takes two calls: SaveTheme
 * merges the unsaved changes into a theme member, then ThemeSaved moves them into the stored
 * layer.
 */
#include "Trellis/TNLayout.h"

#include "Trellis/TNThemeCatalog.h"

#include <algorithm>
#include <cmath>
#include "Stratum/DBError.h"

namespace Vireo {

void TNLayout::SetBaseWidth(double width)
{
    // Clamped while still a long, so that the narrowing to int16_t cannot wrap: -3.2 rounds to -3
    // and becomes 0, 10.5 becomes 11.
    m_width = int16_t(std::clamp(std::lround(width), 0L, long(kMaxCoordinate)));
}

double TNLayout::CalcMinLayoutWidth() const
{
    // Starting at 0 gives 0 for a layout with no top-level objects, and for one whose objects all
    // end left of the origin.
    double right = 0;
    for (const LayoutObject* object : m_objects.GetAllObjects())
        if (object->IsTopLevelObject())
            right = std::max(right, double(object->GetBounds().right));
    return right;
}

int TNLayout::GetLayoutHeight() const { return std::min(m_parts.GetTotalHeight(), kMaxCoordinate); }

Error TNLayout::OnThemeChange(const std::string& name)
{
    auto theme = TNTheme::FindBuiltIn(name);
    // An unknown name returns before anything is touched, so the current theme and its changes
    // stay.
    if (!theme)
        return Error(DBErr::kCancelled);
    m_baseTheme = theme;
    m_themeName = name;
    // Stored styles, unsaved changes and metadata all belong to the old theme. Callers that bring
    // new ones must set them after this call, or they are lost here.
    m_themeStyles.Clear();
    m_localStyles.Clear();
    m_themeMetadata = {};
    RebuildTheme();
    MarkAllStylesChanged();
    return {};
}

ThemeMetadata TNLayout::Metadata() const
{
    ThemeMetadata all = m_theme->GetMetadata();
    for (const auto& [key, value] : m_themeMetadata.Values())
        all.SetValue(key.first, key.second, value);
    return all;
}

std::string TNLayout::GetMetadataValue(int category, const std::string& name) const
{
    const auto& own = m_themeMetadata.Values();
    if (auto it = own.find({ category, name }); it != own.end())
        return it->second;
    return m_theme->GetMetadataValue(category, name);
}

void TNLayout::SetThemeStyles(ThemeDef styles)
{
    m_themeStyles = std::move(styles);
    RebuildTheme();
    MarkAllStylesChanged();
}

void TNLayout::SetLocalStyles(ThemeDef styles)
{
    m_localStyles = std::move(styles);
    RebuildTheme();
    MarkAllStylesChanged();
}

void TNLayout::RebuildTheme()
{
    if (m_themeStyles.IsEmpty() && m_localStyles.IsEmpty()) {
        // With both layers empty the base theme itself is shared, not copied.
        m_theme = m_baseTheme;
        return;
    }
    ThemeDef styles = m_baseTheme->GetStyles();
    styles.Apply(m_themeStyles);
    styles.Apply(m_localStyles);
    // The merged styles go into a copy. The base keeps its own styles, and the next rebuild starts
    // from it again.
    auto theme = RefCountedObjPtr<TNTheme>(new TNTheme(*m_baseTheme));
    theme->SetStyles(std::move(styles));
    m_theme = theme;
}

void TNLayout::MarkAllStylesChanged()
{
    for (size_t i = 0; i < m_objects.Count(); ++i)
        m_objects.MarkChanged(m_objects.GetObjectAt(i).GetKey(), LayoutObjectStore::kChangedStyle);
}

Error TNLayout::RedefineStyle(const ObjectStyle& style, uint8_t type)
{
    if (style.local.IsEmpty())
        return Error(DBErr::kCancelled);
    TNStyle merged;
    // Starts from the whole effective style, so the entry put in the local layer holds the old
    // values plus the overrides, not the overrides alone.
    if (const TNStyle* named = m_theme->GetStyles().GetCustomStyle(style.styleName, type))
        merged = *named;
    merged.Merge(style.local);
    ThemeDef local = m_localStyles;
    local.SetCustomStyle(style.styleName, type, std::move(merged));
    SetLocalStyles(std::move(local));
    return {};
}

Error TNLayout::CreateStyle(const std::string& name, uint8_t type, const ObjectStyle& from)
{
    if (name.empty())
        return Error(DBErr::kCancelled);
    // Tested against the effective theme, so a name taken in the base, the stored layer or the
    // local layer is refused.
    if (m_theme->GetStyles().HasCustomStyle(name, type))
        return Error(DBErr::kNotUnique);
    TNStyle style;
    if (const TNStyle* named = m_theme->GetNamedStyle(from.styleName, type))
        style = *named;
    style.Merge(from.local);
    ThemeDef local = m_localStyles;
    local.SetCustomStyle(name, type, std::move(style));
    SetLocalStyles(std::move(local));
    return {};
}

Error TNLayout::SaveTheme(TNThemeMember& theme) const
{
    ThemeDef stored;
    theme.GetStyles(stored);
    stored.Apply(m_localStyles);
    return theme.SetStyles(stored);
}

void TNLayout::ThemeSaved()
{
    // The changes move down one layer and are applied in the same order as before, which is why no
    // object is marked changed here, unlike in RevertThemeChanges.
    ThemeDef saved = m_themeStyles;
    saved.Apply(m_localStyles);
    m_themeStyles = std::move(saved);
    m_localStyles.Clear();
    RebuildTheme();
}

void TNLayout::RevertThemeChanges()
{
    m_localStyles.Clear();
    RebuildTheme();
    MarkAllStylesChanged();
}

uint8_t TNLayout::GetAllowedViews() const
{
    const uint32_t flags = GetEffectiveLayoutFlags();
    // The flag bits forbid views, so a word with none of them set allows all three.
    return uint8_t((flags & kNoFormView ? 0 : kFormView) | (flags & kNoListView ? 0 : kListView)
        | (flags & kNoTableView ? 0 : kTableView));
}

void TNLayout::SetAllowedViews(uint8_t views)
{
    views &= kFormView | kListView | kTableView;
    // Nothing is stored yet and nothing is forbidden, so the word stays 0.
    if (!m_printFlags && views == (kFormView | kListView | kTableView))
        return;
    // All three bits are cleared and then set again for each view left out; the other effective
    // flags are stored along with them. Form and table view alone, for instance, end with just
    // kNoListView set.
    uint32_t flags = GetEffectiveLayoutFlags() & ~uint32_t(kNoFormView | kNoListView | kNoTableView);
    if (!(views & kFormView))
        flags |= kNoFormView;
    if (!(views & kListView))
        flags |= kNoListView;
    if (!(views & kTableView))
        flags |= kNoTableView;
    m_printFlags = flags;
}

int16_t TNLayout::GetCreateNewFieldColumnWidth() const
{
    const int body = m_parts.FindPart(LayoutPart::kBody);
    for (LayoutObject::Key key : m_objects.GetTopLevelObjects())
        if (const LayoutObject* object = m_objects.GetObject(key); object && object->HasFlag(LayoutObject::kNewFieldColumn)
            && body >= 0 && m_parts.PartAt(object->GetBounds().top) == body)
            return object->GetBounds().Width();
    return 0;
}

int16_t TNLayout::GetDefaultView() const
{
    const uint32_t flags = GetEffectiveLayoutFlags();
    // The table bit is tested first and wins if both are set; 0 stands for neither.
    return flags & kDefaultViewTable ? 2 : flags & kDefaultViewList ? 1 : 0;
}

bool TNLayout::SameAs(const TNLayout& o, uint32_t ignored) const
{
    return m_key == o.m_key && m_name == o.m_name && m_width == o.m_width && m_autoresize == o.m_autoresize
        && m_table == o.m_table && m_access == o.m_access && m_triggers == o.m_triggers
        && (GetEffectiveLayoutFlags() & ~ignored) == (o.GetEffectiveLayoutFlags() & ~ignored)
        && m_columns == o.m_columns && m_columnWidth == o.m_columnWidth && m_fixedMargins == o.m_fixedMargins
        && m_rowHeight == o.m_rowHeight && m_tableHeaderSize == o.m_tableHeaderSize && m_gridStyle == o.m_gridStyle && m_menuSetKey == o.m_menuSetKey
        && m_memberFlags == o.m_memberFlags && m_parts == o.m_parts
        && m_themeName == o.m_themeName && m_localStyles == o.m_localStyles && m_themeMetadata == o.m_themeMetadata
        && m_backgroundStyle == o.m_backgroundStyle && m_boxStyle == o.m_boxStyle && m_guides == o.m_guides && m_objects.SameAs(o.m_objects);
}

}
