/*
 * Gives a layout part its display name from its type, and reads and writes its fill colour in an
 * object style. The two colour methods use the same slot, the local background colour of the part
 * itself in the normal state.
 */
#include "Trellis/LayoutPart.h"

namespace Vireo {

unistring LayoutPart::GetName() const
{
    // Stays in place for kNoType and for types the switch does not list.
    const char* name = "Part";
    switch (m_type) {
    case kTitleHeader: name = "Title Header"; break;
    case kHeader: name = "Header"; break;
    case kLeadingGrandSummary: name = "Leading Grand Summary"; break;
    case kBody: name = "Body"; break;
    case kTrailingGrandSummary: name = "Trailing Grand Summary"; break;
    case kFooter: name = "Footer"; break;
    case kTitleFooter: name = "Title Footer"; break;
    case kTopNavigation: name = "Top Navigation"; break;
    case kBottomNavigation: name = "Bottom Navigation"; break;
    case kNoType: break;
    case kLeadingSubSummary:
    case kTrailingSubSummary: {
        if (m_breakField.empty())
            return unistring::FromUTF8("Sub-summary");
        // "occurrence::field" shows as the field's name.
        const std::string field = m_breakField.ToUTF8();
        // Searches from the end, so the text after the last "::" counts: "Orders::City" gives
        // "Sub-summary by City". Without colons the whole text is used.
        const size_t colons = field.rfind("::");
        return unistring::FromUTF8("Sub-summary by " + (colons == std::string::npos ? field : field.substr(colons + 2)));
    }
    }
    return unistring::FromUTF8(name);
}

}

namespace Vireo {

TNStyle::Color LayoutPart::GetFillColor(const ObjectStyle& style)
{
    const TNStyle::Value* value = style.local.Get(TNStyle::kSelf, TNStyle::kNormal, TNStyle::kBackgroundColor);
    // A value that is missing or holds something other than a colour gives kNoColor.
    const TNStyle::Color* color = value ? std::get_if<TNStyle::Color>(value) : nullptr;
    return color ? *color : TNStyle::kNoColor;
}

void LayoutPart::SetFillColor(ObjectStyle& style, const TNStyle::Color& color)
{
    style.local.Set(TNStyle::kSelf, TNStyle::kNormal, TNStyle::kBackgroundColor, color);
}

}
