/*
 * Includes an object when its local style, its named style or the theme's style for its kind has
 * an entry for m_state. One of them is enough, and a null style counts as having no entry.
 */
#include "GroupChildWithStateVisitor.h"

#include "Trellis/TNLayout.h"
#include "Trellis/TNTheme.h"

namespace {

bool SetsState(const Vireo::TNStyle* style, Vireo::TNStyle::State state)
{
    bool found = false;
    if (style)
        style->ForEach([&](auto, Vireo::TNStyle::State s, auto, const auto&) { found = found || s == state; });
    return found;
}

}

bool GroupChildWithStateVisitor::ShouldIncludeObject(const Vireo::LayoutObject& object)
{
    const Vireo::TNTheme& theme = m_layout.GetTheme();
    const Vireo::ObjectStyle& style = object.GetStyle();
    return SetsState(&style.local, m_state) || SetsState(theme.GetNamedStyle(style.styleName, object.GetKind()), m_state)
        || SetsState(&theme.GetKindStyle(object.GetKind()), m_state);
}
