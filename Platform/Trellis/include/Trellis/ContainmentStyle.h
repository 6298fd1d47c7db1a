#pragma once

#include <cstdint>
#include <string>

namespace Vireo {

class TNLayout;
class TNTheme;

// The theme styles a new field or text takes from where it sits: the
// standard names for fields in portals and texts in summary parts, and
// the text styles of each part type.
namespace ContainmentStyle {

// Standard style names by number: 0 a container field in a portal, 1 an
// edit box in a portal, 4 and 5 texts in leading and trailing summaries;
// empty for any other number.
enum StandardName : int { kPortalContainer = 0, kPortalEditBox = 1, kLeadingSummary = 4, kTrailingSummary = 5 };
std::string GetStyleNameString(int id);

// The style name for a field (or text) in a part of the type; empty where
// the part's objects keep the kind's own style (the body). A theme may lack
// the style: the classic one names none of the part styles.
std::string GetTextObjectStyleNameForPart(const TNTheme& theme, uint8_t partType, bool field);

// Whether an object of the style type can take the named style: the
// layout's theme defines it and neither the theme's stored styles nor the
// layout's own changes have deleted it.
bool CanApplyStyle(const TNLayout& layout, const std::string& name, uint8_t type);

}

}
