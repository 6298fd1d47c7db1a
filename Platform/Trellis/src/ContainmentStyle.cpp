/*
 * Turns style ids and layout part types into style names, and decides whether a named style can be
 * used in a layout. Where no name fits, the two naming functions give an empty string, which
 * CanApplyStyle refuses, so their results can be passed on without a test in between.
 */
#include "Trellis/ContainmentStyle.h"

#include "Trellis/LayoutPart.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTheme.h"

namespace Vireo {

namespace ContainmentStyle {

std::string GetStyleNameString(int id)
{
    switch (id) {
    case kPortalContainer:
        return "Portal Container";
    case kPortalEditBox:
        return "Portal Edit Box";
    case kLeadingSummary:
        return "Leading Summary";
    case kTrailingSummary:
        return "Trailing Summary";
    default:
        return {};
    }
}

std::string GetTextObjectStyleNameForPart(const TNTheme&, uint8_t partType, bool field)
{
    const char* part = nullptr;
    switch (partType) {
    case LayoutPart::kTitleHeader:
        part = "Title Header";
        break;
    case LayoutPart::kHeader:
        part = "Header";
        break;
    case LayoutPart::kLeadingGrandSummary:
    case LayoutPart::kTrailingGrandSummary:
        part = "Grand Summary";
        break;
    case LayoutPart::kLeadingSubSummary:
    case LayoutPart::kTrailingSubSummary:
        part = "Sub-summary";
        break;
    case LayoutPart::kFooter:
        part = "Footer";
        break;
    case LayoutPart::kTitleFooter:
        part = "Title Footer";
        break;
    case LayoutPart::kTopNavigation:
    case LayoutPart::kBottomNavigation:
        part = "Navigation";
        break;
    default:
        // The body's objects keep the kind's style.
        return {};
    }
    // The part's name comes first and the object's kind second: kHeader gives "Header Field" when
    // field is true and "Header Text" when it is false.
    return std::string(part) + (field ? " Field" : " Text");
}

bool CanApplyStyle(const TNLayout& layout, const std::string& name, uint8_t type)
{
    // A deletion noted in the layout's own styles or in the theme's rules the name out, even when
    // the theme could still find a style under it.
    if (name.empty() || layout.GetLocalStyles().IsDeleted(name, type) || layout.GetThemeStyles().IsDeleted(name, type))
        return false;
    return layout.GetTheme().GetNamedStyle(name, type) != nullptr;
}

}

}
